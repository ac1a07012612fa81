#pragma once

#include <QColor>
#include <QString>

#include <array>
#include <optional>

// What the chart shows: one row of ten columns (value text, label) with a row label, and its
// look. The painter draws from here and the window changes it; nothing here knows a widget.
class ChartModel
{
public:
    static constexpr int Columns = 10;

    // The chart type codes the look menus set.
    enum class Type
    {
        Bar3d = 0,
        Bar2d = 1,
        Step3d = 6,
        Pie2d = 14
    };

    // Home view of the three-dimensional types, in degrees.
    static constexpr float DefaultRotation = 30.0f;
    static constexpr float DefaultElevation = 20.0f;

    ChartModel();

    // Columns are numbered 1 to 10; a number outside that range reads empty and writes nothing.
    QString data(int column) const;
    void setData(int column, const QString &text);
    QString columnLabel(int column) const;
    void setColumnLabel(int column, const QString &text);
    QString rowLabel() const { return m_rowLabel; }
    void setRowLabel(const QString &text) { m_rowLabel = text; }
    // The column's value; no value for an empty text or a text that is no number (no bar).
    std::optional<double> value(int column) const;

    // Resets the look and keeps the data and labels: 2-D bars, no frame or shadow, columns as
    // series, the home view, the series' own colours, no legend.
    void toDefaults();

    Type type() const { return m_type; }
    void setType(Type type) { m_type = type; }
    bool isThreeD() const { return m_type == Type::Bar3d || m_type == Type::Step3d; }
    bool showLegend() const { return m_showLegend; }
    void setShowLegend(bool on) { m_showLegend = on; }
    // 4 is the thick outer frame, 0 none.
    int frameStyle() const { return m_frameStyle; }
    void setFrameStyle(int style) { m_frameStyle = style; }
    // 1 is the drop shadow, 0 none.
    int shadowStyle() const { return m_shadowStyle; }
    void setShadowStyle(int style) { m_shadowStyle = style; }
    // True when the row forms the one series; false when each column is a series.
    bool dataSeriesInRow() const { return m_seriesInRow; }
    void setDataSeriesInRow(bool on) { m_seriesInRow = on; }
    float rotation() const { return m_rotation; }
    float elevation() const { return m_elevation; }
    // Rotation is kept within 0 to 360 degrees; elevation within -90 to 90.
    void setView3d(float rotation, float elevation);

    int seriesCount() const { return m_seriesInRow ? 1 : Columns; }
    // The legend text of series n: a column's label, or the row label for the one row series.
    QString legendText(int series) const;
    QColor seriesColor(int series) const;
    void setSeriesColor(int series, const QColor &color);
    // The colour the look reset gives every series (series 6 is then made orange by the caller).
    static QColor defaultColor(int series);

private:
    std::array<QString, Columns> m_data;
    std::array<QString, Columns> m_labels;
    std::array<QColor, Columns> m_colors;
    QString m_rowLabel;
    Type m_type = Type::Bar2d;
    bool m_showLegend = false;
    int m_frameStyle = 0;
    int m_shadowStyle = 0;
    bool m_seriesInRow = false;
    float m_rotation = DefaultRotation;
    float m_elevation = DefaultElevation;
};
