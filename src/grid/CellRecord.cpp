#include "grid/CellRecord.h"

#include <algorithm>

namespace {
const CellRecord &emptyCell()
{
    static const CellRecord cell;
    return cell;
}
} // namespace

QString CellRecord::formatDigits() const
{
    QString digits(3, QLatin1Char('0'));
    if (Bold) digits[0] = QLatin1Char('1');
    if (Underlined) digits[1] = QLatin1Char('1');
    if (Italic) digits[2] = QLatin1Char('1');
    return digits;
}

void CellRecord::setFormatDigits(const QString &digits)
{
    auto flag = [&digits](int i) { return i < digits.size() && digits.at(i) != QLatin1Char('0'); };
    Bold = flag(0);
    Underlined = flag(1);
    Italic = flag(2);
}

const CellRecord &GridRow::cell(int column) const
{
    if (column < 1 || column > lastStoredColumn()) return emptyCell();
    return m_cells[size_t(m_start + column - 1)];
}

CellRecord &GridRow::cellRef(int column, int columns)
{
    Q_ASSERT(column >= 1 && column <= MaxColumns);
    if (column > lastStoredColumn()) {
        if (m_cells.empty()) {
            m_start = 0;
            m_cells.reserve(size_t(std::clamp(columns, column, int(MaxColumns))));
        }
        m_cells.resize(size_t(m_start + column));
    }
    return m_cells[size_t(m_start + column - 1)];
}

void GridRow::resetCell(int column)
{
    if (column >= 1 && column <= lastStoredColumn()) m_cells[size_t(m_start + column - 1)] = CellRecord();
}

void GridRow::insertCell(int column)
{
    if (column < 1 || column > lastStoredColumn()) return; // everything from there on is new already
    if (column == 1 && m_start > 0) {
        --m_start;
        m_cells[size_t(m_start)] = CellRecord();
    } else {
        m_cells.insert(m_cells.begin() + (m_start + column - 1), CellRecord());
    }
    if (lastStoredColumn() > MaxColumns) m_cells.resize(size_t(m_start + MaxColumns));
}

CellRecord GridRow::removeCell(int column)
{
    if (column < 1 || column > lastStoredColumn()) return CellRecord();
    CellRecord removed = std::move(m_cells[size_t(m_start + column - 1)]);
    if (column == 1) {
        m_cells[size_t(m_start)] = CellRecord();
        ++m_start;
        if (m_start == int(m_cells.size())) {
            m_cells.clear();
            m_start = 0;
        }
    } else {
        m_cells.erase(m_cells.begin() + (m_start + column - 1));
    }
    return removed;
}

bool GridRow::hasText() const
{
    for (size_t i = size_t(m_start); i < m_cells.size(); ++i)
        if (!m_cells[i].Text.isEmpty()) return true;
    return false;
}
