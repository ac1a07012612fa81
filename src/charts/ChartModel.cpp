/*
 * Stores one chart row of ten columns, numbered from 1, together with its look, and serves them to
 * the painter and ChartLook through range-checked getters and setters. Column or series numbers
 * outside 1..10 read as an empty string or an invalid colour and write nothing.
 */
#include "charts/ChartModel.h"

#include "reports/ReportAmount.h"

#include <algorithm>
#include <cmath>

namespace {
bool inRange(int column)
{
    return column >= 1 && column <= ChartModel::Columns;
}
} // namespace

ChartModel::ChartModel()
{
    // Labels start as C1 to C10, and each series takes its palette colour.
    for (int c = 1; c <= Columns; ++c) {
        m_labels[c - 1] = QStringLiteral("C%1").arg(c);
        m_colors[c - 1] = defaultColor(c);
    }
    m_rowLabel = QStringLiteral("R1");
}

QString ChartModel::data(int column) const
{
    return inRange(column) ? m_data[column - 1] : QString();
}

void ChartModel::setData(int column, const QString &text)
{
    if (inRange(column)) m_data[column - 1] = text;
}

QString ChartModel::columnLabel(int column) const
{
    return inRange(column) ? m_labels[column - 1] : QString();
}

void ChartModel::setColumnLabel(int column, const QString &text)
{
    if (inRange(column)) m_labels[column - 1] = text;
}

std::optional<double> ChartModel::value(int column) const
{
    // Read as the report it came from ranked it.
    return ReportAmount::read(data(column));
}

void ChartModel::toDefaults()
{
    m_type = Type::Bar2d;
    m_showLegend = false;
    m_frameStyle = 0;
    m_shadowStyle = 0;
    m_seriesInRow = false;
    m_rotation = DefaultRotation;
    m_elevation = DefaultElevation;
    for (int c = 1; c <= Columns; ++c)
        m_colors[c - 1] = defaultColor(c);
}

void ChartModel::setView3d(float rotation, float elevation)
{
    // fmod keeps the sign of its input: -10 stays -10 and is lifted to 350.
    float r = std::fmod(rotation, 360.0f);
    if (r < 0) r += 360.0f;
    // A tiny negative such as -0.00001 plus 360 rounds to 360 in float, so it is folded to 0.
    if (r >= 360.0f) r = 0.0f;
    m_rotation = r;
    m_elevation = std::clamp(elevation, -90.0f, 90.0f);
}

QString ChartModel::legendText(int series) const
{
    // Row mode has a single series, so any other series number reads empty.
    if (m_seriesInRow) return series == 1 ? m_rowLabel : QString();
    return columnLabel(series);
}

QColor ChartModel::seriesColor(int series) const
{
    return inRange(series) ? m_colors[series - 1] : QColor();
}

void ChartModel::setSeriesColor(int series, const QColor &color)
{
    if (inRange(series)) m_colors[series - 1] = color;
}

QColor ChartModel::defaultColor(int series)
{
    static const QColor palette[Columns] = {
        QColor(64, 96, 200),   QColor(220, 60, 60),  QColor(60, 170, 80), QColor(240, 200, 40),
        QColor(150, 80, 190),  QColor(40, 180, 200), QColor(140, 90, 50), QColor(230, 120, 180),
        QColor(120, 120, 120), QColor(20, 60, 110),
    };
    // Numbers outside 1..10 give black rather than an invalid colour.
    return inRange(series) ? palette[series - 1] : QColor(Qt::black);
}
