#pragma once

#include <QPoint>

#include <array>

class ChartModel;

// The charts window's look controls without their widgets: the check marks of the "Select"
// menu, the rotate buttons, the two pan bars and the place of the chart's container (twips).
// Each action changes the chart and this state; the window then shows what it reads here.
class ChartLook
{
public:
    enum class Item
    {
        Default,
        Shadow,
        Border,
        TwoDBar,
        TreeDBar,
        TwoDPie,
        TreeDStep,
        RowCol
    };
    static constexpr int Items = 8;

    static constexpr int ScrollMin = -25;
    static constexpr int ScrollMax = 25;
    // Degrees per press of a rotate button.
    static constexpr float RotationStep = 10.0f;
    // The container's home place and its design place, in twips.
    static constexpr QPoint HomePlace{1200, 277};
    static constexpr QPoint DesignPlace{1200, 240};

    explicit ChartLook(ChartModel &chart);

    // As the window is created: "2D Bar" and "Row/Col" checked, bars at 10 and 0.
    void toDesign();

    bool isChecked(Item item) const { return m_checked[size_t(item)]; }
    bool rotateButtonsVisible() const { return m_rotateButtons; }
    int vScroll() const { return m_v; }
    int hScroll() const { return m_h; }
    QPoint containerPlace() const { return m_place; }

    // A bar's new value; the pan runs only when the value changes.
    void setVScroll(int value);
    void setHScroll(int value);

    // The look reset: bars at 0, the chart's own defaults with series 6 orange and the legend
    // on, only "Default" checked, the rotate buttons hidden.
    void restoreDefaults();
    // The container back at its home place.
    void center();
    void resetAndCenter();
    // "2D Bar", "3D Bar", "2D Pie" and "3D step".
    void chooseType(Item item);
    // The menu's "Shadow" works the backdrop's frame and its "Border" the drop shadow; each
    // reads its own check mark to decide which way to switch.
    void toggleFrame();
    void toggleShadow();
    // Whether the row or the columns form the series ("Row/Col").
    void toggleSeriesInRow();
    void rotateRight();
    void rotateLeft();

    // The container's top for a vertical bar value and its left for a horizontal one.
    static int panTop(int v);
    static int panLeft(int h);

private:
    void check(Item item, bool on) { m_checked[size_t(item)] = on; }

    ChartModel &m_chart;
    std::array<bool, Items> m_checked{};
    bool m_rotateButtons = false;
    int m_v = 10;
    int m_h = 0;
    QPoint m_place = DesignPlace;
};
