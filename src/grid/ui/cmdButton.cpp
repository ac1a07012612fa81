/*
 * Paints a flat button face with a one-pixel border whose light and dark edges swap while it shows
 * pressed, and keeps its caption label centred. It reports Qt mouse and key events as signals
 * carrying the grid's button, key and shift codes. m_showsPressed and m_showsRaised record what a
 * left-button drag currently shows, so each crossing of the edge repaints once. placeCaption
 * follows every such change, because the pressed look also shifts the caption.
 */
#include "grid/ui/cmdButton.h"

#include "grid/GridColors.h"
#include "grid/GridGeometry.h"
#include "grid/GridKeys.h"
#include "grid/ui/PictureBox.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr qint32 Face = 0xD4D4D4;
} // namespace

cmdButton::cmdButton(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Mouse tracking lets moves without a held button reach mouseMoveEvent, so MouseMove is
    // emitted for them as well.
    setMouseTracking(true);
    m_lblPolje = new QLabel(this);
    m_lblPolje->setObjectName(QStringLiteral("lblPolje"));
    // Both labels let the mouse through, so presses over the caption still reach the button.
    m_lblPolje->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_lblText = new QLabel(this);
    m_lblText->setObjectName(QStringLiteral("lblText"));
    m_lblText->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_lblText->setTextFormat(Qt::PlainText);
    m_lblText->setFont(PictureBox::arial(8.25));
    m_lblText->adjustSize();
}

qint32 cmdButton::pvAlphaBlend(qint32 clrFirst, qint32 clrSecond, qint32 lAlpha)
{
    return gridcolors::blendColor(clrFirst, clrSecond, lAlpha);
}

QString cmdButton::Caption() const
{
    return m_lblText->text();
}

void cmdButton::setCaption(const QString &Besedilo)
{
    m_lblText->setText(Besedilo);
    m_lblText->adjustSize();
    placeCaption();
}

void cmdButton::setButtonEnabled(bool NewEnabled)
{
    setEnabled(NewEnabled);
    m_lblText->setEnabled(NewEnabled);
    setAttribute(Qt::WA_TransparentForMouseEvents, !NewEnabled);
    emit EnabledIsChanged(NewEnabled);
}

QPoint cmdButton::captionPosition() const
{
    return m_lblText->pos();
}

void cmdButton::placeCaption()
{
    // Centred in whole pixels: a 16-pixel-high button with a 12-pixel label puts the label 2
    // pixels down.
    m_captionTop = gridgeo::roundEven((height() - m_lblText->height()) / 2.0);
    m_captionLeft = gridgeo::roundEven((width() - m_lblText->width()) / 2.0);
    // While pressed, the caption moves one pixel right and down.
    const int shift = m_showsPressed ? 1 : 0;
    const QPoint wanted(m_captionLeft + shift, m_captionTop + shift);
    if (m_lblText->pos() != wanted) m_lblText->move(wanted);
}

bool cmdButton::inside(const QPointF &pos) const
{
    // Edges are inclusive, so a point at exactly width() or height() still counts as inside.
    return pos.x() >= 0 && pos.x() <= width() && pos.y() >= 0 && pos.y() <= height();
}

void cmdButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const int w = width();
    const int h = height();
    p.fillRect(rect(), gridcolors::toQColor(Face));
    // The light and dark border colours are the face blended with white and with black at 60, and
    // pressing swaps which edges get them.
    const QColor light = gridcolors::toQColor(pvAlphaBlend(0xFFFFFF, Face, 60));
    const QColor dark = gridcolors::toQColor(pvAlphaBlend(0, Face, 60));
    const QColor topLeft = m_showsPressed ? dark : light;
    const QColor bottomRight = m_showsPressed ? light : dark;
    // In the order of the border lines: top, left, bottom, right.
    p.fillRect(QRect(0, 0, w, 1), topLeft);
    p.fillRect(QRect(0, 0, 1, h), topLeft);
    p.fillRect(QRect(0, h - 1, w, 1), bottomRight);
    p.fillRect(QRect(w - 1, 0, 1, h), bottomRight);
}

void cmdButton::resizeEvent(QResizeEvent *)
{
    m_lblPolje->setGeometry(0, 0, width(), height());
    placeCaption();
    update();
}

void cmdButton::mousePressEvent(QMouseEvent *event)
{
    // Other buttons neither press the face nor emit MouseDown.
    if (event->button() != Qt::LeftButton) return;
    m_showsPressed = true;
    placeCaption();
    update();
    const QPointF pos = event->position();
    emit MouseDown(1, gridkeys::shiftState(event->modifiers()), pos.x(), pos.y());
}

void cmdButton::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF pos = event->position();
    // While the left button is held, leaving the button raises the face and coming back presses it
    // again, each only once per crossing.
    if (event->buttons() & Qt::LeftButton) {
        if (inside(pos) && !m_showsPressed) {
            m_showsPressed = true;
            m_showsRaised = false;
            placeCaption();
            update();
        } else if (!inside(pos) && !m_showsRaised) {
            m_showsPressed = false;
            m_showsRaised = true;
            placeCaption();
            update();
        }
    } else {
        placeCaption();
    }
    emit MouseMove(gridkeys::mouseButtons(event->buttons()), gridkeys::shiftState(event->modifiers()),
                   pos.x(), pos.y());
}

void cmdButton::mouseReleaseEvent(QMouseEvent *event)
{
    const QPointF pos = event->position();
    // Click needs a left release inside the button; any release clears both looks and emits
    // MouseUp.
    if (event->button() == Qt::LeftButton && inside(pos)) emit Click();
    m_showsPressed = false;
    m_showsRaised = false;
    placeCaption();
    update();
    emit MouseUp(gridkeys::mouseButton(event->button()), gridkeys::shiftState(event->modifiers()), pos.x(),
                 pos.y());
}

void cmdButton::keyPressEvent(QKeyEvent *event)
{
    int code = gridkeys::keyCode(event->key());
    int shift = gridkeys::shiftState(event->modifiers());
    // Enter emits Click before KeyDown is raised.
    if (code == gridkeys::Enter) emit Click();
    emit KeyDown(code, shift);
}

void cmdButton::focusInEvent(QFocusEvent *)
{
    QFont font = m_lblText->font();
    // The focused caption is bold, and it is resized and centred again for its wider text; losing
    // focus makes it plain again.
    if (!font.bold()) {
        font.setBold(true);
        m_lblText->setFont(font);
        m_lblText->adjustSize();
    }
    placeCaption();
}

void cmdButton::focusOutEvent(QFocusEvent *)
{
    QFont font = m_lblText->font();
    font.setBold(false);
    m_lblText->setFont(font);
    m_lblText->adjustSize();
    placeCaption();
}
