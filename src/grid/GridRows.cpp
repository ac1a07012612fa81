#include "grid/GridRows.h"

const GridRow &GridRows::at(qint32 row) const
{
    static const GridRow empty;
    if (row < 1 || row > m_size) return empty;
    const Page *p = findPage((row - 1) / PageRows);
    return p ? p->rows[(row - 1) % PageRows] : empty;
}

GridRows::Page &GridRows::page(qint32 index)
{
    std::unique_ptr<Block> &block = m_blocks[size_t(index / BlockPages)];
    if (!block) block = std::make_unique<Block>();
    std::unique_ptr<Page> &p = block->pages[index % BlockPages];
    if (!p) p = std::make_unique<Page>();
    return *p;
}

void GridRows::fitBlocks()
{
    const size_t blocks = size_t((pagesFor(m_size) + BlockPages - 1) / BlockPages);
    if (blocks != m_blocks.size()) m_blocks.resize(blocks);
}

GridRow &GridRows::ref(qint32 row)
{
    ++m_revision;
    Q_ASSERT(row >= 1);
    if (row > m_size) {
        m_size = row;
        fitBlocks();
    }
    return page((row - 1) / PageRows).rows[(row - 1) % PageRows];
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
    m_size = count;
    fitBlocks();
    const qint32 lastPage = pagesFor(count) - 1;
    if (Block *block = m_blocks.back().get()) {
        for (qint32 i = lastPage % BlockPages + 1; i < BlockPages; ++i)
            block->pages[i].reset();
        if (Page *last = block->pages[lastPage % BlockPages].get()) {
            for (qint32 k = (count - 1) % PageRows + 1; k < PageRows; ++k)
                last->rows[k] = GridRow();
        }
    }
}

void GridRows::clear()
{
    ++m_revision;
    std::vector<std::unique_ptr<Block>>().swap(m_blocks);
    m_size = 0;
}

bool GridRows::skippable(qint32 *index, qint32 step) const
{
    if (!m_blocks[size_t(*index / BlockPages)]) {
        *index = step > 0 ? (*index / BlockPages + 1) * BlockPages - 1 : *index / BlockPages * BlockPages;
        return true;
    }
    return !findPage(*index);
}

// Both moves go page by page with one row carried over the page edge, so that what was never made
// stays unmade and a move over millions of empty rows touches only the blocks' pointers.
void GridRows::insertEmpty(qint32 row)
{
    ++m_revision;
    if (row < 1 || row > m_size) return;
    ++m_size;
    fitBlocks();
    const qint32 first = (row - 1) / PageRows;
    const qint32 last = pagesFor(m_size) - 1;
    GridRow carry;
    for (qint32 p = first; p <= last; ++p) {
        const qint32 start = p == first ? (row - 1) % PageRows : 0;
        if (!carry.storedCount() && skippable(&p, 1)) continue;
        Page &pg = page(p);
        GridRow out = std::move(pg.rows[PageRows - 1]);
        for (qint32 k = PageRows - 1; k > start; --k)
            pg.rows[k] = std::move(pg.rows[k - 1]);
        pg.rows[start] = std::move(carry);
        carry = std::move(out);
    }
}

GridRow GridRows::take(qint32 row)
{
    ++m_revision;
    if (row < 1 || row > m_size) return GridRow();
    const qint32 first = (row - 1) / PageRows;
    GridRow carry;
    for (qint32 p = pagesFor(m_size) - 1; p >= first; --p) {
        const qint32 start = p == first ? (row - 1) % PageRows : 0;
        if (!carry.storedCount() && skippable(&p, -1)) {
            if (p < first) break; // a skipped block may reach back before the first page
            continue;
        }
        Page &pg = page(p);
        GridRow out = std::move(pg.rows[start]);
        for (qint32 k = start; k < PageRows - 1; ++k)
            pg.rows[k] = std::move(pg.rows[k + 1]);
        pg.rows[PageRows - 1] = std::move(carry);
        carry = std::move(out);
    }
    truncate(m_size - 1);
    return carry;
}

qint32 GridRows::lastUsed(qint32 row) const
{
    for (qint32 r = std::min(row, m_size); r >= 1;) {
        qint32 p = (r - 1) / PageRows;
        if (skippable(&p, -1)) {
            r = p * PageRows; // the last row before the page or block passed over
            continue;
        }
        if (findPage(p)->rows[(r - 1) % PageRows].storedCount()) return r;
        --r;
    }
    return 0;
}
