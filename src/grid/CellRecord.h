#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>

// One cell of a grid: its text and the three flags and colour it is drawn with.
struct CellRecord
{
    QString Text;
    qint32 Color = 0;
    // One bit each, which leaves a stored cell room for its column and its block's count of
    // sharers (GridRow).
    bool Bold : 1 = false;
    bool Italic : 1 = false;
    bool Underlined : 1 = false;

    bool isNew() const { return Text.isEmpty() && !Bold && !Italic && !Underlined && Color == 0; }
    // Everything but the text, which its grid writes through a door of its own.
    void takeFormat(const CellRecord &other)
    {
        Color = other.Color;
        Bold = other.Bold;
        Italic = other.Italic;
        Underlined = other.Underlined;
    }
    // Bold, underlined, italic, in that order: "100" is a cell that is bold only.
    QString formatDigits() const;
    void setFormatDigits(const QString &digits);
};

// A row of cells numbered 1 to 32 that stores only the cells it uses, in column order, in one
// block of exactly their size: a transaction row of the data grid uses six of fourteen columns,
// and an empty row costs no more than the row itself. A row may share the block of another
// (share()), as a report shares the rows of the grid it lists: each sees the cells as they were,
// and the first change to either gives it a block of its own.
class GridRow
{
public:
    static constexpr int MaxColumns = 32;

    GridRow() = default;
    GridRow(const GridRow &other);
    GridRow(GridRow &&other) noexcept;
    GridRow &operator=(const GridRow &other);
    GridRow &operator=(GridRow &&other) noexcept;
    ~GridRow();

    const CellRecord &cell(int column) const;
    // The cell's storage, made when it has none; nullptr for a column outside 1 to MaxColumns,
    // for which the row has no room.
    [[nodiscard]] CellRecord *cellRef(int column);
    void resetCell(int column);
    // Moves the cells from `column` on one place to the right; the cell at `column` becomes new.
    void insertCell(int column);
    // Moves the cells after `column` one place to the left; the last cell becomes new. Returns
    // the removed cell.
    CellRecord removeCell(int column);
    bool hasText() const;
    // The highest column that has storage; every cell after it is new.
    int lastStoredColumn() const { return m_count ? m_slots[m_count - 1].column - m_shift : 0; }

    // The stored cells in column order, for whoever writes them all out.
    int storedCount() const { return m_count; }
    int storedColumn(int i) const { return m_slots[i].column - m_shift; }
    const CellRecord &storedCell(int i) const { return m_slots[i]; }
    // Asks for the stored cells ahead of their reading; a prefetch never faults.
    void prefetchCells() const
    {
        // Every 64-byte line the block touches, the first one from its start.
        const quintptr end = reinterpret_cast<quintptr>(m_slots + m_count);
        for (quintptr p = reinterpret_cast<quintptr>(m_slots) & ~quintptr(63); p < end; p += 64)
            __builtin_prefetch(reinterpret_cast<const void *>(p));
    }
    // Asks for what letting go of the row reads first: the head of its block, which holds how
    // many rows share it.
    void prefetchRelease() const
    {
        if (m_slots) __builtin_prefetch(m_slots, 1);
    }
    // Appends a cell after the last stored one. `room` is how many cells the row will hold in all,
    // so that a loader allocates once. Nullptr, and nothing stored, unless `column` lies above
    // lastStoredColumn() and at most at MaxColumns.
    [[nodiscard]] CellRecord *appendCell(int column, int room = 0);
    // Becomes a row whose column c holds the cell of `source`'s column c + shift, sharing the
    // source's block instead of copying it; the source stays as it is. False, and the row left
    // as it was, when a stored cell of the source would land outside 1 to MaxColumns or the
    // block is shared as often as it can count.
    bool share(const GridRow &source, int shift);
    // Whether another row shares this row's block.
    bool isShared() const { return m_slots && m_slots[0].sharers; }

private:
    // The column and the count fit in the cell's tail padding, so a stored cell costs no more
    // than a cell.
    struct Slot : CellRecord
    {
        quint8 column = 0;
        // In a block's first slot: how many rows share the block besides the one that made it.
        // Every other slot's is 0, and so is the first's of a block that one row holds.
        mutable quint16 sharers = 0;
    };

    int find(int column) const; // index of the slot at or after `column`, in a block of its own
    // Gives the row a block that no other row shares, with its columns as they are stored.
    void detach();
    static Slot *allocate(int room);
    // A new block of `room` slots holding copies of this row's cells at their columns.
    Slot *copied(int room) const;
    // On a block of its own.
    void grow(int room);
    void release();

    // The block holds m_capacity constructed slots. It comes from the general allocator, which
    // keeps blocks of one size together without a pool of ours and gives the memory of a freed
    // grid back.
    Slot *m_slots = nullptr;
    quint8 m_count = 0;
    quint8 m_capacity = 0;
    // The columns stored in a block shared from another row are that row's: this row's are each
    // m_shift less.
    quint8 m_shift = 0;
};
