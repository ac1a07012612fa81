#pragma once

#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QtGlobal>

// The chart printing window's page preview without its widgets, all in twips: the page drawn
// to scale for the zoom and orientation, the chart picture's size and place on it, the two
// chart-size bars, dragging the chart and panning the page. At zoom 100 a twip of the preview
// is a twip on paper. The chart's size at 100 % (`chht`, `chwd`) belongs to the charts window,
// which keeps it for the run; the preview reads and writes it through the references.
class ChartPreview
{
public:
    static constexpr int ZoomMin = 25;
    static constexpr int ZoomMax = 100;
    static constexpr int BarMin = 10;
    static constexpr int BarMax = 100;
    static constexpr int PanMax = 14;
    static constexpr double PortraitWidth = 12000;
    static constexpr double PortraitHeight = 17000;
    static constexpr QPointF ResetPlace{120, 120};

    ChartPreview(qint32 &chht, qint32 &chwd, int stripWidth);

    // The zoom bar's value; the zoom step runs when it changes.
    int zoom() const { return m_zoom; }
    void setZoom(int value);
    QString zoomLabel() const { return m_label; }
    // Sizes the page and the chart for the zoom and places the chart at its recorded place.
    void zoomStep();
    // Starts over at 25 %: the chart back at the size the charts window gave it.
    void reload();

    // The chart-size bars: 0 height, 1 width.
    int sizeBar(int index) const { return index == 0 ? m_heightBar : m_widthBar; }
    void setSizeBar(int index, int value);

    // Dragging, with the pointer's place within the chart picture.
    void mouseDown(const QPointF &within);
    void mouseMove(const QPointF &within);
    void mouseUp(const QPointF &within);
    bool dragging() const { return m_dragging; }
    // Double-click on the page: the chart near its top-left corner until the next zoom change.
    void doubleClick() { m_place = ResetPlace; }
    // Closing puts the chart picture there as well.
    void putAtReset() { m_place = ResetPlace; }

    // The orientation item's caption decides the page's shape; sets the printer code.
    void applyPageOrientation(const QString &orientationCaption);
    bool landscape() const { return m_landscape; }
    int orientcode() const { return m_orientcode; }

    void setVPan(int value);
    void setHPan(int value);
    int vPan() const { return m_vPan; }
    int hPan() const { return m_hPan; }

    QSizeF page() const { return m_page; }
    QPointF pagePlace() const { return m_pagePlace; }
    // The chart picture: its size on the page at this zoom, and its place on the page.
    QSizeF chartSize() const { return m_chart; }
    QPointF chartPlace() const { return m_place; }
    // Where the chart prints and how large: its place and size at 100 %.
    QPointF printPlace() const;
    QSizeF printSize() const { return QSizeF(m_chwd, m_chht); }

    qint32 picht() const { return m_picht; }
    qint32 picwd() const { return m_picwd; }
    qint32 chleft() const { return m_chleft; }
    qint32 chtop() const { return m_chtop; }
    double chzoom() const { return m_chzoom; }

private:
    double ratio() const { return m_zoom / 100.0; }

    qint32 &m_chht;
    qint32 &m_chwd;
    int m_stripWidth;
    int m_zoom = ZoomMin;
    QString m_label = QStringLiteral("%");
    int m_heightBar = 25;
    int m_widthBar = 25;
    int m_vPan = 0;
    int m_hPan = 0;
    bool m_landscape = false;
    int m_orientcode = 0;
    QSizeF m_page{3120, 4185};
    QPointF m_pagePlace{960, 0};
    QSizeF m_chart;
    QPointF m_place{120, 120};
    qint32 m_picht = 0;
    qint32 m_picwd = 0;
    qint32 m_chleft = 0;
    qint32 m_chtop = 0;
    double m_chzoom = 0;
    qint32 m_dragx = 0;
    qint32 m_dragy = 0;
    bool m_dragging = false;
};
