#pragma once

#include "grid/CellRecord.h"

#include <QtGlobal>

#include <algorithm>

// The rows of a grid, numbered from 1, as the leaves of a tree that counts them. A leaf is a
// page of up to 16 rows, made when one of its rows is first written, or a run of rows never
// written, which is no more than its number of rows: a file may place its only cell at row
// 16,777,216, and the rows before it are one run. Every node knows how many rows lie under each
// of its children, so that finding, inserting or taking out a row walks from the root down to
// one leaf and leaves the rows after it where they are: a grid drained by removing its first row
// again and again pays the same for every row.
class GridRows
{
public:
    static constexpr qint32 PageRows = 16;
    static constexpr int NodeChildren = 64;

    GridRows() = default;
    GridRows(const GridRows &) = delete;
    GridRows &operator=(const GridRows &) = delete;
    ~GridRows();

    // The rows held: up to the last one that was ever given storage, or moved there, and not cut
    // off since; rows after it are empty.
    qint32 size() const { return m_size; }
    // Goes up with every call that may change a row; equal revisions mean equal rows.
    quint64 revision() const { return m_revision; }
    const GridRow &at(qint32 row) const;
    // The row's storage; it stays where it is until rows are inserted, taken out or cut off.
    // Nullptr for a row number below 1.
    [[nodiscard]] GridRow *ref(qint32 row);
    // The rows after `count` become empty and give their memory back.
    void truncate(qint32 count);
    void clear();
    // Gives every row up to `row` storage, each page filled whole, for a caller about to write
    // them all: made one by one, each row past the last would walk the tree to the last leaf.
    void makeRowsTo(qint32 row);
    // An empty row at `row`; the rows from there on move one down. Nothing when `row` is after
    // size(), or when size() is already the highest row number there is.
    void insertEmpty(qint32 row);
    // Takes row `row` out; the rows after it move one up.
    GridRow take(qint32 row);
    // The highest row at or below `row` that holds cells, or 0; what was never made is skipped whole.
    qint32 lastUsed(qint32 row) const;

    // Calls f(row, GridRow &) for the rows 1 to `last` that lie in made pages, in order.
    template <class F> void forEachStored(qint32 last, F &&f)
    {
        eachStoredWhile(last, [&f](qint32 row, const GridRow &stored) {
            f(row, const_cast<GridRow &>(stored));
            return true;
        });
    }
    // As above, stopping as soon as f returns false; gives false then.
    template <class F> bool eachStoredWhile(qint32 last, F &&f) const
    {
        const qint32 end = std::min(last, m_size);
        return !m_root || end < 1 || walk(m_root, 1, end, f);
    }

private:
    // The rows after a page's count are empty.
    struct Page
    {
        GridRow rows[PageRows];
    };
    struct Node;
    // Below a node of height 0 a page, or null for a run; below any other a node of one less.
    union Child {
        Node *node;
        Page *page;
    };
    struct Node
    {
        int height = 0;
        int count = 0;
        qint32 rows[NodeChildren]; // rows under each child, never 0 between calls
        Child child[NodeChildren];
    };
    // A node below the root keeps at least MinChildren children, so that no tree of qint32 rows
    // (at most two leaves a row) is more than 9 nodes deep; a path has room for more.
    static constexpr int MinChildren = NodeChildren / 4;
    static constexpr int MaxDepth = 16;
    struct Step
    {
        Node *node;
        int index;
    };
    // From the root down to the node above a leaf, and the leaf's first row.
    struct Path
    {
        Step step[MaxDepth];
        int depth = 0;
        qint32 first = 0;
        Step &leaf() { return step[depth - 1]; }
    };
    // A leaf found lately: rows are mostly read and written in order, and then the next one lies
    // in the same leaf. Two are kept, for a reader that looks a few rows ahead as it goes (the
    // save does). Forgotten whenever leaves move or change.
    struct Finger
    {
        Page *page = nullptr; // null: a run
        qint32 first = 0;
        qint32 count = 0;
    };

    template <class F> static bool walk(const Node *node, qint64 first, qint32 end, F &f)
    {
        for (int i = 0; i < node->count && first <= end; ++i) {
            if (node->height > 0) {
                if (!walk(node->child[i].node, first, end, f)) return false;
            } else if (const Page *page = node->child[i].page) {
                const qint64 n = std::min<qint64>(node->rows[i], end - first + 1);
                for (qint32 k = 0; k < n; ++k) {
                    if (!f(qint32(first + k), page->rows[k])) return false;
                }
            }
            first += node->rows[i];
        }
        return true;
    }

    const Finger *finger(qint32 row) const
    {
        for (const Finger &f : m_fingers) {
            if (quint32(row - f.first) < quint32(f.count)) return &f;
        }
        return nullptr;
    }
    void remember(const Finger &f) const
    {
        m_fingers[1] = m_fingers[0];
        m_fingers[0] = f;
    }
    void forget() { m_fingers[0] = m_fingers[1] = Finger(); }
    void point(const Path &path) const;
    void descend(qint32 row, Path *path) const;
    void descendLast(Path *path) const;
    // Appends a leaf of `rows` rows: a page, or a run when `page` is null.
    void pushBack(qint32 rows, Page *page);
    void growTo(qint32 row);
    void makePage(qint32 row);
    // Makes `row` the first row of a leaf.
    void splitAt(qint32 row);
    void insertChild(Path *path, int depth, int index, qint32 rows, Child child);
    // Removes the leaf `index` of the path's last node, whose rows went elsewhere.
    void removeLeaf(Path *path, int index);
    void mergeSmallPages(Path *path, int index);
    void fixUnderflow(Path *path);
    // Gives the number of pages freed.
    qint64 cut(Node *node, qint32 keep);
    qint32 lastUsedIn(const Node *node, qint64 first, qint32 last) const;
    // Gives the number of pages freed.
    static qint64 freeNode(Node *node);
    // Frees the pages below a node of height 0 from child `from` on; how many there were.
    static qint64 freePages(Node *node, int from);
    // A tree of this many pages and more is a large grid, whose memory goes back to the system
    // once freed.
    static constexpr qint64 LargeGridPages = 1024;
    static void freed(qint64 pages);
    static qint32 rowsUnder(const Node *node);

    Node *m_root = nullptr;
    qint32 m_size = 0;
    quint64 m_revision = 0;
    mutable Finger m_fingers[2];
};
