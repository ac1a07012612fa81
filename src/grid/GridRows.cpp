/*
 * Keeps a grid's rows in a counted B-tree whose leaves are pages of stored rows or runs without
 * storage, and turns row numbers into storage. Lookups go through descend, which records the path
 * from the root to one leaf, and two fingers cache recent leaves so that rows read in order skip
 * the walk. Every change to the tree's shape first calls forget and fixes the row counts along the
 * path. Full nodes are then split upward by insertChild, and thin ones are merged or rebalanced by
 * removeLeaf and fixUnderflow. Freed pages are counted so that a large grid can hand its memory
 * back.
 */
#include "grid/GridRows.h"

#include "platform/HeapMemory.h"

#include <limits>
#include <utility>

GridRows::~GridRows()
{
    if (m_root) freed(freeNode(m_root));
}

qint64 GridRows::freeNode(Node *node)
{
    qint64 pages = 0;
    // Internal nodes add up their children's page counts; a node of height 0 frees its own pages.
    if (node->height > 0) {
        for (int i = 0; i < node->count; ++i)
            pages += freeNode(node->child[i].node);
    } else {
        pages = freePages(node, 0);
    }
    delete node;
    return pages;
}

qint64 GridRows::freePages(Node *node, int from)
{
    // Each row lets go of a block of cells somewhere in the heap, shared with another grid's row
    // or its own, and on a large grid each one waits for the memory. They are asked for a page
    // ahead, and the pages themselves two ahead.
    auto pageAt = [node](int i) { return i < node->count ? node->child[i].page : nullptr; };
    qint64 pages = 0;
    for (int i = from; i < node->count; ++i) {
        if (const Page *later = pageAt(i + 2))
            for (size_t line = 0; line < sizeof(Page); line += 64)
                __builtin_prefetch(reinterpret_cast<const char *>(later) + line);
        if (const Page *next = pageAt(i + 1))
            for (const GridRow &row : next->rows)
                row.prefetchRelease();
        if (node->child[i].page) {
            delete node->child[i].page;
            ++pages;
        }
    }
    return pages;
}

void GridRows::freed(qint64 pages)
{
    if (pages >= LargeGridPages) HeapMemory::giveBackSoon();
}

qint32 GridRows::rowsUnder(const Node *node)
{
    qint32 rows = 0;
    for (int i = 0; i < node->count; ++i)
        rows += node->rows[i];
    return rows;
}

void GridRows::descend(qint32 row, Path *path) const
{
    Q_ASSERT(row >= 1 && row <= m_size);
    Node *node = m_root;
    qint32 first = 1;
    path->depth = 0;
    for (;;) {
        int i = 0;
        // Skips the children the row lies beyond, so `first` ends as child i's first row. With
        // leaves of 16, 100 and 3 rows, row 20 stops at i 1 with first 17.
        while (row - first >= node->rows[i])
            first += node->rows[i++];
        Q_ASSERT(path->depth < MaxDepth);
        path->step[path->depth++] = {node, i};
        if (node->height == 0) break;
        node = node->child[i].node;
    }
    path->first = first;
}

void GridRows::point(const Path &path) const
{
    const Step &leaf = path.step[path.depth - 1];
    remember({leaf.node->child[leaf.index].page, path.first, leaf.node->rows[leaf.index]});
}

const GridRow &GridRows::at(qint32 row) const
{
    static const GridRow empty;
    // Rows outside 1..size and rows in a run all read as one shared empty row, so reading never
    // makes storage.
    if (row < 1 || row > m_size) return empty;
    const Finger *leaf = finger(row);
    if (!leaf) {
        Path path;
        descend(row, &path);
        point(path);
        leaf = &m_fingers[0];
    }
    return leaf->page ? leaf->page->rows[row - leaf->first] : empty;
}

GridRow *GridRows::ref(qint32 row)
{
    if (row < 1) return nullptr;
    // The revision steps for any valid row, even one that already has storage, since the caller
    // may write through the pointer.
    ++m_revision;
    if (const Finger *leaf = finger(row); leaf && leaf->page) return &leaf->page->rows[row - leaf->first];
    if (row > m_size) {
        growTo(row);
    } else {
        Path path;
        descend(row, &path);
        if (!path.leaf().node->child[path.leaf().index].page) {
            // makePage may split the run or grow the page before it, so the path is walked again
            // before it is remembered.
            makePage(row);
            descend(row, &path);
        }
        point(path);
    }
    return &m_fingers[0].page->rows[row - m_fingers[0].first];
}

void GridRows::descendLast(Path *path) const
{
    Node *node = m_root;
    path->depth = 0;
    for (;;) {
        Q_ASSERT(path->depth < MaxDepth);
        path->step[path->depth++] = {node, node->count - 1};
        if (node->height == 0) break;
        node = node->child[node->count - 1].node;
    }
    // The last leaf's first row, counted back from the size; an empty root gives size + 1.
    path->first = m_size + 1 - (node->count ? node->rows[node->count - 1] : 0);
}

void GridRows::pushBack(qint32 rows, Page *page)
{
    if (!m_root) m_root = new Node;
    Path path;
    descendLast(&path);
    // The ancestors on the right edge count the new rows before insertChild runs, as insertChild
    // requires.
    for (int d = 0; d + 1 < path.depth; ++d)
        path.step[d].node->rows[path.step[d].index] += rows;
    Child child;
    child.page = page;
    insertChild(&path, path.depth - 1, path.leaf().node->count, rows, child);
    m_size += rows;
}

// Rows written after the last one, as a load or an append writes them, fill the last page, and
// then go into a page of their own after a run of the rows in between.
void GridRows::growTo(qint32 row)
{
    forget();
    qint32 rest = row - m_size; // rows still to add, the written one last
    if (m_root) {
        Path path;
        descendLast(&path);
        Node *node = path.leaf().node;
        const int i = path.leaf().index;
        Page *page = node->child[i].page;
        // A last page takes as many rows as it has room for, and a last run stretches by all but
        // the written row, which then needs a page of its own. With size 100 ending in a 4-row
        // page, row 105 fits in that page; with a full last page, row 200 appends a run of 99 rows
        // and a page of 1.
        const qint32 grown = page ? std::min(rest, PageRows - node->rows[i]) : rest - 1;
        for (int d = 0; d < path.depth; ++d)
            path.step[d].node->rows[path.step[d].index] += grown;
        m_size += grown;
        rest -= grown;
        if (!rest) {
            remember({page, path.first, node->rows[i]});
            return;
        }
    }
    if (rest > 1) pushBack(rest - 1, nullptr);
    Page *page = new Page;
    pushBack(1, page);
    remember({page, row, 1});
}

void GridRows::makeRowsTo(qint32 row)
{
    // Rows that already exist change nothing, not even the revision.
    if (row <= m_size) return;
    ++m_revision;
    forget();
    if (m_root) {
        Path path;
        descendLast(&path);
        Node *node = path.leaf().node;
        const int i = path.leaf().index;
        // Only a last page is topped up; after a last run, the new pages simply follow it. Size 10
        // in one page and row 40 give a page of 16, then pages of 16 and 8.
        if (node->child[i].page) {
            const qint32 grown = std::min(row - m_size, PageRows - node->rows[i]);
            for (int d = 0; d < path.depth; ++d)
                path.step[d].node->rows[path.step[d].index] += grown;
            m_size += grown;
        }
    }
    while (m_size < row)
        pushBack(std::min(PageRows, row - m_size), new Page);
}

void GridRows::makePage(qint32 row)
{
    forget();
    Path path;
    descend(row, &path);
    Node *node = path.leaf().node;
    const int i = path.leaf().index;
    const qint32 runFirst = path.first;
    const qint32 runRows = node->rows[i];
    // A page just before the run with room to spare takes the run's first rows, so that rows
    // written one after another, as a load or an append writes them, fill their pages.
    if (i > 0 && node->child[i - 1].page && row - runFirst < PageRows - node->rows[i - 1]) {
        const qint32 moved = std::min(runRows, PageRows - node->rows[i - 1]);
        node->rows[i - 1] += moved;
        node->rows[i] -= moved;
        if (node->rows[i] == 0) removeLeaf(&path, i);
        return;
    }
    // Otherwise the new page holds what lies in the run of the row's stretch of PageRows, so that
    // rows written from the last one back fill their pages too.
    const qint64 start = std::max<qint64>(runFirst, qint64(row - 1) / PageRows * PageRows + 1);
    const qint64 end = std::min<qint64>(qint64(runFirst) + runRows, start + PageRows); // past it
    if (end <= m_size) splitAt(qint32(end));
    if (start > runFirst) splitAt(qint32(start));
    // The splits may have moved the leaf into another node.
    descend(row, &path);
    path.leaf().node->child[path.leaf().index].page = new Page;
}

void GridRows::splitAt(qint32 row)
{
    forget();
    Path path;
    descend(row, &path);
    if (path.first == row) return;
    Node *node = path.leaf().node;
    const int i = path.leaf().index;
    const qint32 before = row - path.first;
    const qint32 after = node->rows[i] - before;
    Child second;
    second.page = nullptr;
    // A page's tail moves to a new page; a run splits into two runs.
    if (Page *page = node->child[i].page) {
        second.page = new Page;
        std::move(page->rows + before, page->rows + before + after, second.page->rows);
    }
    // The leaf's count is cut before insertChild, which adds up counts when it splits a node; the
    // ancestors' totals stay right because no row leaves them.
    node->rows[i] = before;
    insertChild(&path, path.depth - 1, i + 1, after, second);
}

// The rows above the node at `depth` already count the new child's.
void GridRows::insertChild(Path *path, int depth, int index, qint32 rows, Child child)
{
    Node *node = path->step[depth].node;
    Node *right = nullptr;
    if (node->count == NodeChildren) {
        // A full node gives its second half to a new node beside it.
        right = new Node;
        right->height = node->height;
        const int half = NodeChildren / 2;
        right->count = NodeChildren - half;
        std::copy(node->rows + half, node->rows + NodeChildren, right->rows);
        std::copy(node->child + half, node->child + NodeChildren, right->child);
        node->count = half;
    }
    Node *target = node;
    // With 64 children the halves hold 32 each. An index equal to the left half's count stays on
    // the left, after its last child.
    if (right && index > node->count) {
        index -= node->count;
        target = right;
    }
    std::copy_backward(target->rows + index, target->rows + target->count, target->rows + target->count + 1);
    std::copy_backward(target->child + index, target->child + target->count,
                       target->child + target->count + 1);
    target->rows[index] = rows;
    target->child[index] = child;
    ++target->count;
    if (!right) return;

    const qint32 rightRows = rowsUnder(right);
    Child up;
    up.node = right;
    // Only a split root makes the tree deeper, with a new root over both halves.
    if (depth == 0) {
        Node *root = new Node;
        root->height = node->height + 1;
        root->count = 2;
        root->rows[0] = rowsUnder(node);
        root->child[0].node = node;
        root->rows[1] = rightRows;
        root->child[1] = up;
        m_root = root;
        return;
    }
    Step &parent = path->step[depth - 1];
    // The parent's entry still counts the node and its new child. Taking off the right half's rows
    // leaves the left half's count, and the right half is then inserted beside it, which splits
    // the parent in turn if it is full.
    parent.node->rows[parent.index] -= rightRows;
    insertChild(path, depth - 1, parent.index + 1, rightRows, up);
}

void GridRows::removeLeaf(Path *path, int index)
{
    Node *node = path->leaf().node;
    std::copy(node->rows + index + 1, node->rows + node->count, node->rows + index);
    std::copy(node->child + index + 1, node->child + node->count, node->child + index);
    --node->count;
    // Two runs that now meet become one.
    if (index > 0 && index < node->count && !node->child[index - 1].page && !node->child[index].page) {
        node->rows[index - 1] += node->rows[index];
        std::copy(node->rows + index + 1, node->rows + node->count, node->rows + index);
        std::copy(node->child + index + 1, node->child + node->count, node->child + index);
        --node->count;
    }
    fixUnderflow(path);
}

// Pages thinned out by removals join a neighbour, so that a grid drained from the top keeps its
// rows in few pages.
void GridRows::mergeSmallPages(Path *path, int index)
{
    Node *node = path->leaf().node;
    auto fits = [node](int left) {
        // Both must be pages holding at most 12 rows together, three quarters of a page: 5 and 6
        // join, 7 and 6 do not. The taken row's page is tried with its right neighbour first.
        return left >= 0 && left + 1 < node->count && node->child[left].page && node->child[left + 1].page &&
               node->rows[left] + node->rows[left + 1] <= PageRows * 3 / 4;
    };
    const int left = fits(index) ? index : fits(index - 1) ? index - 1 : -1;
    if (left < 0) return;
    Page *into = node->child[left].page;
    Page *from = node->child[left + 1].page;
    std::move(from->rows, from->rows + node->rows[left + 1], into->rows + node->rows[left]);
    node->rows[left] += node->rows[left + 1];
    node->rows[left + 1] = 0;
    delete from;
    removeLeaf(path, left + 1);
}

void GridRows::fixUnderflow(Path *path)
{
    for (int d = path->depth - 1; d > 0; --d) {
        Node *node = path->step[d].node;
        Node *parent = path->step[d - 1].node;
        // A thin node pairs with a sibling; capping left at count - 2 pairs the last child with
        // the one before it. The root itself is never checked here.
        if (node->count >= MinChildren || parent->count < 2) continue;
        const int left = std::min(path->step[d - 1].index, parent->count - 2);
        Node *a = parent->child[left].node;
        Node *b = parent->child[left + 1].node;
        // Merging drops one of the parent's entries, which the next level up may then repair.
        if (a->count + b->count <= NodeChildren) {
            std::copy(b->rows, b->rows + b->count, a->rows + a->count);
            std::copy(b->child, b->child + b->count, a->child + a->count);
            a->count += b->count;
            delete b;
            parent->rows[left] += parent->rows[left + 1];
            std::copy(parent->rows + left + 2, parent->rows + parent->count, parent->rows + left + 1);
            std::copy(parent->child + left + 2, parent->child + parent->count, parent->child + left + 1);
            --parent->count;
            continue;
        }
        // Too many for one node: the two share them evenly.
        const int want = (a->count + b->count) / 2;
        if (a->count < want) {
            const int n = want - a->count;
            std::copy(b->rows, b->rows + n, a->rows + a->count);
            std::copy(b->child, b->child + n, a->child + a->count);
            std::copy(b->rows + n, b->rows + b->count, b->rows);
            std::copy(b->child + n, b->child + b->count, b->child);
            a->count += n;
            b->count -= n;
        } else {
            const int n = a->count - want;
            std::copy_backward(b->rows, b->rows + b->count, b->rows + b->count + n);
            std::copy_backward(b->child, b->child + b->count, b->child + b->count + n);
            std::copy(a->rows + want, a->rows + a->count, b->rows);
            std::copy(a->child + want, a->child + a->count, b->child);
            a->count -= n;
            b->count += n;
        }
        parent->rows[left] = rowsUnder(a);
        parent->rows[left + 1] = rowsUnder(b);
    }
    // A root with a single internal child is dropped, which lowers the depth.
    while (m_root->height > 0 && m_root->count == 1) {
        Node *old = m_root;
        m_root = old->child[0].node;
        delete old;
    }
    // With no rows left the tree is null, as when new.
    if (m_root->count == 0) {
        delete m_root;
        m_root = nullptr;
    }
}

void GridRows::truncate(qint32 count)
{
    ++m_revision;
    count = std::max<qint32>(count, 0);
    if (count >= m_size) return;
    if (count == 0) {
        clear();
        return;
    }
    forget();
    // cut may leave the nodes on the new right edge thin; descending to the new last row walks
    // exactly that edge for fixUnderflow.
    freed(cut(m_root, count));
    m_size = count;
    Path path;
    descend(m_size, &path);
    fixUnderflow(&path);
}

qint64 GridRows::cut(Node *node, qint32 keep)
{
    int i = 0;
    // A row that ends a child stays with it. Children of 16, 16 and 16 rows with keep 20 give i 1
    // and keep 4: the third child is freed, slots 4 to 15 of the second page are reset, and its
    // entry becomes 4.
    while (keep > node->rows[i])
        keep -= node->rows[i++];
    qint64 pages = 0;
    if (node->height > 0) {
        for (int j = i + 1; j < node->count; ++j)
            pages += freeNode(node->child[j].node);
    } else {
        pages = freePages(node, i + 1);
    }
    node->count = i + 1;
    if (node->height > 0) {
        pages += cut(node->child[i].node, keep);
    } else if (Page *page = node->child[i].page) {
        for (qint32 k = keep; k < node->rows[i]; ++k)
            page->rows[k] = GridRow();
    }
    node->rows[i] = keep;
    return pages;
}

void GridRows::clear()
{
    ++m_revision;
    if (m_root) freed(freeNode(m_root));
    m_root = nullptr;
    m_size = 0;
    forget();
}

void GridRows::insertEmpty(qint32 row)
{
    ++m_revision;
    if (row < 1 || row > m_size || m_size == std::numeric_limits<qint32>::max()) return;
    forget();
    Path path;
    descend(row, &path);
    Node *node = path.leaf().node;
    int i = path.leaf().index;
    if (node->child[i].page) {
        // A row that starts a page right after a run joins the run instead; i moves back and the
        // count loop below grows the run.
        if (row == path.first && i > 0 && !node->child[i - 1].page) {
            // An empty row at the head of a page that follows a run needs no storage.
            path.leaf().index = --i;
        } else {
            // A full page first splits into two halves of 8 rows, so the shift stays inside the
            // page; the path is then found again.
            if (node->rows[i] == PageRows) {
                splitAt(path.first + PageRows / 2);
                descend(row, &path);
                node = path.leaf().node;
                i = path.leaf().index;
            }
            GridRow *rows = node->child[i].page->rows;
            const qint32 k = row - path.first;
            std::move_backward(rows + k, rows + node->rows[i], rows + node->rows[i] + 1);
        }
    }
    // For a run, this increase alone makes the new empty row.
    for (int d = 0; d < path.depth; ++d)
        ++path.step[d].node->rows[path.step[d].index];
    ++m_size;
}

GridRow GridRows::take(qint32 row)
{
    ++m_revision;
    if (row < 1 || row > m_size) return GridRow();
    forget();
    Path path;
    descend(row, &path);
    Node *node = path.leaf().node;
    const int i = path.leaf().index;
    GridRow out;
    Page *page = node->child[i].page;
    if (page) {
        const qint32 k = row - path.first;
        // A row in a run only lowers the run's count and comes back empty.
        out = std::move(page->rows[k]);
        std::move(page->rows + k + 1, page->rows + node->rows[i], page->rows + k);
    }
    for (int d = 0; d < path.depth; ++d)
        --path.step[d].node->rows[path.step[d].index];
    --m_size;
    // An emptied leaf goes away, with its page if it has one; a page that only shrank may join a
    // neighbour.
    if (node->rows[i] == 0) {
        delete page;
        removeLeaf(&path, i);
    } else if (page) {
        mergeSmallPages(&path, i);
    }
    return out;
}

qint32 GridRows::lastUsed(qint32 row) const
{
    row = std::min(row, m_size);
    if (row < 1) return 0;
    // The remembered page is scanned first, from the row down, and a miss resumes below it. A
    // nonzero storedCount() marks a used row.
    if (const Finger *leaf = finger(row); leaf && leaf->page) {
        for (qint32 r = row; r >= leaf->first; --r) {
            if (leaf->page->rows[r - leaf->first].storedCount()) return r;
        }
        row = leaf->first - 1;
        if (row < 1) return 0;
    }
    return lastUsedIn(m_root, 1, row);
}

qint32 GridRows::lastUsedIn(const Node *node, qint64 first, qint32 last) const
{
    qint64 starts[NodeChildren];
    int n = 0;
    // Only children that start at or before `last` are kept, and their first rows are held in 64
    // bits so the sums cannot wrap.
    for (; n < node->count && first <= last; ++n) {
        starts[n] = first;
        first += node->rows[n];
    }
    // Children are searched right to left, so the first hit is the highest; runs are skipped
    // whole.
    for (int i = n - 1; i >= 0; --i) {
        if (node->height > 0) {
            if (const qint32 found = lastUsedIn(node->child[i].node, starts[i], last)) return found;
            continue;
        }
        Page *page = node->child[i].page;
        if (!page) continue;
        // The scan starts at the page's last row or at `last`, whichever is lower.
        for (qint64 k = std::min<qint64>(node->rows[i], last - starts[i] + 1) - 1; k >= 0; --k) {
            if (page->rows[k].storedCount()) {
                // The page of the hit becomes the finger.
                remember({page, qint32(starts[i]), node->rows[i]});
                return qint32(starts[i] + k);
            }
        }
    }
    return 0;
}
