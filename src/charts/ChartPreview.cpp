/*
 * Keeps the print preview's numbers in twips, with the zoom ratio scaling the page, the chart
 * picture and its place. The chart's 100 % size lives in the charts window's two integers, which
 * the preview reads and writes through references. A drag moves the place and records it with the
 * zoom it was made at (chleft, chtop, chzoom). zoomStep rescales that record to the current zoom,
 * and reload first brings it to 25 %. Until reload sets chzoom, zoomStep only updates the label.
 */
#include "charts/ChartPreview.h"

#include <algorithm>
#include <cmath>

namespace {
// Rounds to nearest under the current floating-point rounding mode, which by default sends halves
// to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
qint32 rounded(double v)
{
    return qint32(std::nearbyint(v));
}
} // namespace

ChartPreview::ChartPreview(qint32 &chht, qint32 &chwd, int stripWidth)
    : m_chht(chht), m_chwd(chwd), m_stripWidth(stripWidth), m_chart(chwd, chht)
{
}

void ChartPreview::setZoom(int value)
{
    value = std::clamp(value, ZoomMin, ZoomMax);
    if (value == m_zoom) return;
    m_zoom = value;
    zoomStep();
}

void ChartPreview::zoomStep()
{
    const double r = ratio();
    m_label = QString::number(m_zoom) + QLatin1Char('%');
    if (m_chzoom == 0) return;
    m_page = m_landscape ? QSizeF(r * PortraitHeight, r * PortraitWidth)
                         : QSizeF(r * PortraitWidth, r * PortraitHeight);
    m_chart = QSizeF(r * m_chwd, r * m_chht);
    m_picht = rounded(m_chart.height());
    m_picwd = rounded(m_chart.width());
    // The recorded place is scaled from the zoom it was taken at: chleft 300 recorded at chzoom
    // 0.25 and shown at zoom 50 gives 0.5 * 300 / 0.25 = 600.
    m_place = QPointF(r * m_chleft / m_chzoom, r * m_chtop / m_chzoom);
}

void ChartPreview::reload()
{
    m_picht = rounded(m_chart.height());
    m_picwd = rounded(m_chart.width());
    m_pagePlace = QPointF(m_stripWidth, 0);
    const int before = m_zoom;
    m_zoom = ZoomMin;
    if (before != m_zoom) zoomStep();
    // The recorded place goes with the zoom it was recorded at; read at 25 % it is rescaled,
    // so that the chart keeps its place on paper across a print.
    if (m_chzoom != 0) {
        // For example, chleft 600 recorded at 0.5 becomes 600 * 0.25 / 0.5 = 300.
        m_chleft = rounded(m_chleft * 0.25 / m_chzoom);
        m_chtop = rounded(m_chtop * 0.25 / m_chzoom);
    }
    m_chzoom = 0.25;
    zoomStep();
}

void ChartPreview::setSizeBar(int index, int value)
{
    value = std::clamp(value, BarMin, BarMax);
    const double r = ratio();
    if (index == 0) {
        if (value == m_heightBar) return;
        m_heightBar = value;
        // After reload at zoom 25, picht is the chart's 25 % height, so bar 25 keeps it and bar 50
        // doubles it: picht 1000 gives 2000 on the page and chht 2000 / 0.25 = 8000.
        m_chart.setHeight(value / 100.0 * m_picht / 0.25);
        m_chht = rounded(m_chart.height() / r);
    } else {
        if (value == m_widthBar) return;
        m_widthBar = value;
        m_chart.setWidth(value / 100.0 * m_picwd / 0.25);
        m_chwd = rounded(m_chart.width() / r);
    }
}

void ChartPreview::mouseDown(const QPointF &within)
{
    m_dragging = true;
    m_dragx = rounded(within.x());
    m_dragy = rounded(within.y());
}

void ChartPreview::mouseMove(const QPointF &within)
{
    if (!m_dragging) return;
    m_place += QPointF(within.x() - m_dragx, within.y() - m_dragy);
}

void ChartPreview::mouseUp(const QPointF &within)
{
    m_dragging = false;
    m_place += QPointF(within.x() - m_dragx, within.y() - m_dragy);
    m_chleft = rounded(m_place.x());
    m_chtop = rounded(m_place.y());
    m_chzoom = ratio();
}

void ChartPreview::applyPageOrientation(const QString &orientationCaption)
{
    m_landscape = orientationCaption == QLatin1String("Landscape");
    m_orientcode = m_landscape ? 2 : 1;
    const double w = rounded(m_page.width());
    const double h = m_page.height();
    m_page = m_landscape ? QSizeF(h, w) : QSizeF(w, h);
    zoomStep();
}

void ChartPreview::setVPan(int value)
{
    m_vPan = std::clamp(value, 0, PanMax);
    // Each vertical step lifts the page 900 twips, so the last step, 14, lifts it 12600.
    m_pagePlace.setY(-900.0 * m_vPan);
}

void ChartPreview::setHPan(int value)
{
    m_hPan = std::clamp(value, 0, PanMax);
    m_pagePlace.setX(m_stripWidth - 400.0 * m_hPan);
}

QPointF ChartPreview::printPlace() const
{
    // The place recorded at the last drag, at 100 %; a double-click's reset place until then.
    const double r = ratio();
    return QPointF(m_place.x() / r, m_place.y() / r);
}
