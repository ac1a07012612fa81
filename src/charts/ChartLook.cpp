/*
 * Holds the charts window's look state apart from its widgets and passes each look action on to
 * the ChartModel it keeps by reference, which must outlive it. The window calls an action, then
 * reads the check marks, bar values and container place back from here; bar values are clamped to
 * -25..25 and mapped to coordinates by panTop and panLeft.
 */
#include "charts/ChartLook.h"

#include "charts/ChartModel.h"

#include <algorithm>

namespace {
const QColor Orange(255, 128, 0);
}

ChartLook::ChartLook(ChartModel &chart) : m_chart(chart)
{
    toDesign();
}

void ChartLook::toDesign()
{
    m_checked.fill(false);
    check(Item::TwoDBar, true);
    check(Item::RowCol, true);
    m_rotateButtons = false;
    // The place is set directly below, not through panTop, which for 10 would give 277 - 2000 =
    // -1723.
    m_v = 10;
    m_h = 0;
    m_place = DesignPlace;
}

int ChartLook::panTop(int v)
{
    return 277 - 200 * v;
}

int ChartLook::panLeft(int h)
{
    // Example: h = -3 gives 1200, the home left; only h = 0 gives 840.
    return h == 0 ? 840 : -400 * h;
}

void ChartLook::setVScroll(int value)
{
    value = std::clamp(value, ScrollMin, ScrollMax);
    if (value == m_v) return;
    m_v = value;
    m_place.setY(panTop(value));
}

void ChartLook::setHScroll(int value)
{
    value = std::clamp(value, ScrollMin, ScrollMax);
    if (value == m_h) return;
    m_h = value;
    m_place.setX(panLeft(value));
}

void ChartLook::restoreDefaults()
{
    m_rotateButtons = false;
    setVScroll(0);
    setHScroll(0);
    // toDefaults runs first, as it resets every series colour and turns the legend off; the two
    // lines after it would be undone otherwise.
    m_chart.toDefaults();
    m_chart.setSeriesColor(6, Orange);
    m_chart.setShowLegend(true);
    m_checked.fill(false);
    check(Item::Default, true);
}

void ChartLook::center()
{
    // -3 and 0 pan to 1200 and 277, the home place; the assignment below still sets it when a bar
    // already held its value and so did not pan.
    setHScroll(-3);
    setVScroll(0);
    m_place = HomePlace;
}

void ChartLook::resetAndCenter()
{
    restoreDefaults();
    center();
}

void ChartLook::chooseType(Item item)
{
    ChartModel::Type type;
    switch (item) {
    case Item::TwoDBar:
        type = ChartModel::Type::Bar2d;
        break;
    case Item::TreeDBar:
        type = ChartModel::Type::Bar3d;
        break;
    case Item::TwoDPie:
        type = ChartModel::Type::Pie2d;
        break;
    case Item::TreeDStep:
        type = ChartModel::Type::Step3d;
        break;
    default:
        return;
    }
    // The reset comes before the rotate flag is set, since it hides the rotate buttons.
    if (item == Item::TwoDPie) restoreDefaults();
    m_rotateButtons = item == Item::TreeDBar || item == Item::TreeDStep;
    if (item == Item::TwoDBar) m_chart.setShowLegend(true);
    m_chart.setType(type);
    for (Item other : {Item::Default, Item::TwoDBar, Item::TreeDBar, Item::TwoDPie, Item::TreeDStep,
                       Item::RowCol, Item::Shadow})
        check(other, false);
    check(item, true);
}

void ChartLook::toggleFrame()
{
    // "Shadow" works the backdrop's frame; its own check mark says which way to switch.
    const bool on = !isChecked(Item::Shadow);
    m_chart.setFrameStyle(on ? 4 : 0);
    check(Item::Shadow, on);
}

void ChartLook::toggleShadow()
{
    // ... and "Border" its shadow.
    const bool on = !isChecked(Item::Border);
    m_chart.setShadowStyle(on ? 1 : 0);
    check(Item::Border, on);
    check(Item::Default, false);
}

void ChartLook::toggleSeriesInRow()
{
    const bool rows = !isChecked(Item::RowCol);
    m_chart.setDataSeriesInRow(rows);
    check(Item::RowCol, rows);
}

void ChartLook::rotateRight()
{
    // setView3d wraps the angle: 350 + 10 gives 0, and 0 - 10 gives 350.
    m_chart.setView3d(m_chart.rotation() + RotationStep, m_chart.elevation());
}

void ChartLook::rotateLeft()
{
    m_chart.setView3d(m_chart.rotation() - RotationStep, m_chart.elevation());
}
