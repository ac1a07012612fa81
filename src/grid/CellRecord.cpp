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
    if (column < 0 || column >= int(m_cells.size())) return emptyCell();
    return m_cells[size_t(column)];
}

CellRecord &GridRow::cellRef(int column, int columns)
{
    Q_ASSERT(column >= 0 && column <= MaxColumns);
    if (column >= int(m_cells.size())) {
        if (m_cells.empty()) m_cells.reserve(size_t(std::clamp(columns, column, int(MaxColumns))) + 1);
        m_cells.resize(size_t(column) + 1);
    }
    return m_cells[size_t(column)];
}

void GridRow::resetCell(int column)
{
    if (column >= 0 && column < int(m_cells.size())) m_cells[size_t(column)] = CellRecord();
}

void GridRow::insertCell(int column)
{
    if (column >= int(m_cells.size())) return; // everything from there on is new already
    m_cells.insert(m_cells.begin() + column, CellRecord());
    if (int(m_cells.size()) > MaxColumns + 1) m_cells.resize(MaxColumns + 1);
}

void GridRow::removeCell(int column)
{
    if (column >= int(m_cells.size())) return;
    m_cells.erase(m_cells.begin() + column);
}

bool GridRow::hasText() const
{
    for (size_t c = 1; c < m_cells.size(); ++c)
        if (!m_cells[c].Text.isEmpty()) return true;
    return false;
}
