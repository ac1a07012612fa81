#pragma once

#include "grid/CellRecord.h"

#include <QtGlobal>

#include <algorithm>
#include <memory>
#include <vector>

// The rows of a grid, numbered from 1, in pages of eight that are made when one of their rows is
// first written, and the pages in blocks of 512 made when one of their pages is. A file may place
// its only cell at row 16,777,216: the rows before it cost nothing but the pointers to blocks.
class GridRows
{
public:
    static constexpr qint32 PageRows = 8;
    static constexpr qint32 BlockPages = 512;

    // One past the last row that was ever given storage and not cut off since; rows after it are
    // empty.
    qint32 size() const { return m_size; }
    // Goes up with every call that may change a row; equal revisions mean equal rows.
    quint64 revision() const { return m_revision; }
    const GridRow &at(qint32 row) const;
    GridRow &ref(qint32 row);
    // The rows after `count` become empty and give their memory back.
    void truncate(qint32 count);
    void clear();
    // An empty row at `row`; the rows from there on move one down. Nothing when `row` is after size().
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
        for (qint32 p = 0; p * PageRows < end; ++p) {
            if (skippable(&p, 1)) continue;
            const Page *page = findPage(p);
            for (qint32 k = 0; k < PageRows && p * PageRows + k < end; ++k) {
                if (!f(p * PageRows + k + 1, page->rows[k])) return false;
            }
        }
        return true;
    }

private:
    struct Page
    {
        GridRow rows[PageRows];
    };
    struct Block
    {
        std::unique_ptr<Page> pages[BlockPages];
    };
    static qint32 pagesFor(qint32 rows) { return (rows + PageRows - 1) / PageRows; }
    const Page *findPage(qint32 index) const
    {
        const Block *block = m_blocks[size_t(index / BlockPages)].get();
        return block ? block->pages[index % BlockPages].get() : nullptr;
    }
    Page &page(qint32 index);
    // Whether a move with nothing carried may pass over page `index`; *index then becomes the
    // last page to pass over in the direction of `step`.
    bool skippable(qint32 *index, qint32 step) const;
    void fitBlocks();

    std::vector<std::unique_ptr<Block>> m_blocks;
    qint32 m_size = 0;
    quint64 m_revision = 0;
};
