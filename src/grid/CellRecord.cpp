/*
 * Implements a cell's format digits and GridRow's storage, a block of slots sorted by column that
 * rows share copy-on-write through a holder count kept in the first slot. The writers cellRef,
 * appendCell, resetCell, insertCell and removeCell call detach() before touching slots. detach()
 * either copies the block, rebasing its columns by m_shift, or, for a row that holds the block
 * alone, folds m_shift into the stored columns. Readers add or subtract m_shift instead. release()
 * either drops one holder or destroys the block.
 */
#include "grid/CellRecord.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <memory>
#include <new>

namespace {
// The one cell handed out for every column with no storage; resetCell tells an absent cell by
// comparing addresses with it.
const CellRecord &emptyCell()
{
    static const CellRecord cell;
    return cell;
}
} // namespace

QString CellRecord::formatDigits() const
{
    // No flag set gives "000"; a bold, italic cell gives "101".
    QString digits(3, QLatin1Char('0'));
    if (Bold) digits[0] = QLatin1Char('1');
    if (Underlined) digits[1] = QLatin1Char('1');
    if (Italic) digits[2] = QLatin1Char('1');
    return digits;
}

void CellRecord::setFormatDigits(const QString &digits)
{
    // A missing character counts as "0" and any other character as "1": "" sets no flag, and "x"
    // sets bold only.
    auto flag = [&digits](int i) { return i < digits.size() && digits.at(i) != QLatin1Char('0'); };
    Bold = flag(0);
    Underlined = flag(1);
    Italic = flag(2);
}

// Goes through copy assignment, so the copy gets a block of its own, exactly as large as the used
// cells and with rebased columns.
GridRow::GridRow(const GridRow &other)
{
    *this = other;
}

GridRow::GridRow(GridRow &&other) noexcept
    : m_slots(other.m_slots), m_count(other.m_count), m_capacity(other.m_capacity), m_shift(other.m_shift)
{
    // The emptied source holds no block, so its destructor frees nothing.
    other.m_slots = nullptr;
    other.m_count = other.m_capacity = other.m_shift = 0;
}

GridRow::~GridRow()
{
    release();
}

GridRow &GridRow::operator=(GridRow &&other) noexcept
{
    if (this == &other) return *this;
    release();
    m_slots = other.m_slots;
    m_count = other.m_count;
    m_capacity = other.m_capacity;
    m_shift = other.m_shift;
    other.m_slots = nullptr;
    other.m_count = other.m_capacity = other.m_shift = 0;
    return *this;
}

GridRow &GridRow::operator=(const GridRow &other)
{
    if (this == &other) return *this;
    // An empty source leaves this row with no block at all.
    Slot *block = other.m_count ? other.copied(other.m_count) : nullptr;
    release();
    if (block) {
        m_slots = block;
        m_count = m_capacity = other.m_count;
    }
    return *this;
}

GridRow::Slot *GridRow::allocate(int room)
{
    static_assert(sizeof(Slot) == sizeof(CellRecord));
    static_assert(alignof(Slot) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    Slot *block = static_cast<Slot *>(::operator new(size_t(room) * sizeof(Slot)));
    // Every slot of the block is constructed, matching the destroy_n over m_capacity in release().
    std::uninitialized_default_construct_n(block, room);
    return block;
}

GridRow::Slot *GridRow::copied(int room) const
{
    Slot *block = allocate(room);
    for (int i = 0; i < m_count; ++i) {
        // Assigning as a CellRecord copies text and format but not the sharer count, so the new
        // block starts unshared. With m_shift 2, a stored column 5 becomes 3.
        static_cast<CellRecord &>(block[i]) = m_slots[i];
        block[i].column = quint8(m_slots[i].column - m_shift);
    }
    return block;
}

void GridRow::release()
{
    if (!m_slots) return;
    // A block that other rows still hold only loses this holder. The row that lets go when the
    // count is 0 destroys it.
    if (m_slots[0].sharers) {
        --m_slots[0].sharers;
    } else {
        std::destroy_n(m_slots, m_capacity);
        ::operator delete(m_slots, size_t(m_capacity) * sizeof(Slot));
    }
    m_slots = nullptr;
    m_count = m_capacity = m_shift = 0;
}

void GridRow::detach()
{
    if (!m_slots) return;
    if (!m_slots[0].sharers) {
        // The last holder of a shared block takes the columns as its own.
        if (m_shift) {
            for (int i = 0; i < m_count; ++i)
                m_slots[i].column = quint8(m_slots[i].column - m_shift);
            m_shift = 0;
        }
        return;
    }
    // The copy is made before the count drops, while the shared block is still held.
    Slot *own = copied(m_count);
    --m_slots[0].sharers;
    m_slots = own;
    m_capacity = m_count;
    m_shift = 0;
}

bool GridRow::share(const GridRow &source, int shift)
{
    if (&source == this) return false;
    if (!source.m_count) {
        release();
        return true;
    }
    // Shifts add up over a chain of sharing: sharing by 3 a row that itself shares with shift 2
    // reads the first block with shift 5. From stored columns 3 to 9, a shift of 2 gives 1 to 7,
    // while a shift of 3 would put a cell at 0 and is refused.
    const int shifted = source.m_shift + shift;
    if (shift < 0 || shifted > 255 || source.m_slots[0].sharers == std::numeric_limits<quint16>::max() ||
        source.storedColumn(0) - shift < 1 || source.lastStoredColumn() - shift > MaxColumns)
        return false;
    ++source.m_slots[0].sharers;
    release();
    m_slots = source.m_slots;
    m_count = source.m_count;
    m_capacity = source.m_capacity;
    m_shift = quint8(shifted);
    return true;
}

int GridRow::find(int column) const
{
    int i = 0;
    // Compares stored columns as they are, so it answers in this row's columns only after detach()
    // has made m_shift 0. It returns m_count when every cell lies before `column`.
    while (i < m_count && m_slots[i].column < column)
        ++i;
    return i;
}

void GridRow::grow(int room)
{
    // For example, with 4 cells stored, cellRef asks for 6.
    room = std::min(std::max(room, m_count + 1), int(MaxColumns));
    if (room <= m_capacity) return;
    // The row holds its block alone here: the cells move.
    Slot *larger = allocate(room);
    // The count is saved first because release() clears it; the moved-from slots die with the old
    // block.
    std::move(m_slots, m_slots + m_count, larger);
    const quint8 count = m_count;
    release();
    m_slots = larger;
    m_count = count;
    m_capacity = quint8(room);
}

const CellRecord &GridRow::cell(int column) const
{
    // Works on a shared block without copying it, and stops at the first larger column since slots
    // are sorted.
    const int stored = column + m_shift;
    for (int i = 0; i < m_count; ++i) {
        if (m_slots[i].column == stored) return m_slots[i];
        if (m_slots[i].column > stored) break;
    }
    return emptyCell();
}

CellRecord *GridRow::cellRef(int column)
{
    // A row never holds more than MaxColumns slots, and a slot's column is one byte.
    if (column < 1 || column > MaxColumns) return nullptr;
    detach();
    const int i = find(column);
    if (i < m_count && m_slots[i].column == column) return &m_slots[i];
    // A row that grows cell by cell grows by half again, never past 32 cells.
    if (m_count == m_capacity) grow(m_count + std::max(1, m_count / 2));
    // Opens index i by moving the later slots one place right. Filling a row cell by cell gives
    // capacities 1, 2, 3, 4, 6, 9, 13, 19, 28 and then 32.
    std::move_backward(m_slots + i, m_slots + m_count, m_slots + m_count + 1);
    // A fresh slot, so the new cell is new and its sharer count is 0.
    m_slots[i] = Slot();
    m_slots[i].column = quint8(column);
    ++m_count;
    return &m_slots[i];
}

CellRecord *GridRow::appendCell(int column, int room)
{
    // Columns in order, so that a row at its last column is full.
    if (column <= lastStoredColumn() || column > MaxColumns) return nullptr;
    detach();
    // A loader that passes room 6 to an empty row gets its six cells in one allocation.
    if (m_count == m_capacity) grow(std::max(room, m_count + std::max(1, m_count / 2)));
    Slot &slot = m_slots[m_count++];
    slot.column = quint8(column);
    return &slot;
}

void GridRow::resetCell(int column)
{
    // Saves the copy that detach() would make of a shared block when there is nothing to remove.
    if (&cell(column) == &emptyCell()) return; // nothing stored there
    detach();
    const int i = find(column);
    if (i == m_count || m_slots[i].column != column) return;
    std::move(m_slots + i + 1, m_slots + m_count, m_slots + i);
    // Resetting the vacated last slot frees the text it still held.
    m_slots[--m_count] = Slot();
}

void GridRow::insertCell(int column)
{
    // For example, cells up to column 4 stay in place when inserting at column 5.
    if (lastStoredColumn() < column) return; // no cell moves
    detach();
    int i = find(column);
    for (int k = i; k < m_count; ++k)
        ++m_slots[k].column;
    // A cell pushed past the last column is gone.
    while (m_count && m_slots[m_count - 1].column > MaxColumns)
        m_slots[--m_count] = Slot();
}

CellRecord GridRow::removeCell(int column)
{
    // No stored cell sits at or after `column`, so the removed cell is a new one.
    if (lastStoredColumn() < column) return CellRecord(); // no cell moves
    detach();
    const int i = find(column);
    CellRecord removed;
    int next = i;
    if (i < m_count && m_slots[i].column == column) {
        removed = std::move(static_cast<CellRecord &>(m_slots[i]));
        std::move(m_slots + i + 1, m_slots + m_count, m_slots + i);
        m_slots[--m_count] = Slot();
    }
    // The cells after the removed one, which now start at index i, each move one column left.
    for (int k = next; k < m_count; ++k)
        --m_slots[k].column;
    return removed;
}

bool GridRow::hasText() const
{
    for (int i = 0; i < m_count; ++i)
        if (!m_slots[i].Text.isEmpty()) return true;
    return false;
}
