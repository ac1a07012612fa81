/*
 * Keeps everything drawn on the picture as a list of line and text items and paints them again
 * from that list on each paint event. Texts are drawn first through drawPlain, which places glyphs
 * from per-style advance tables that plainFont and lookUpGlyph fill on first use. A text with any
 * character those tables mark NotPlain is shaped instead, through the QStaticText cache in shaped.
 * textWidth and summedAdvance measure with the same style-0 tables, and a font change empties both
 * caches.
 */
#include "grid/ui/PictureBox.h"

#include "grid/GridColors.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPaintEvent>
#include <QPainter>
#include <QStaticText>

#include <algorithm>

PictureBox::PictureBox(const QString &name, QWidget *parent) : QWidget(parent)
{
    setObjectName(name);
    // paintEvent fills the whole dirty rectangle with the back colour first, so Qt need not erase
    // it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QFont PictureBox::arial(double pointSize)
{
    QFont font;
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    font.setPointSizeF(pointSize);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

void PictureBox::setBackColor(qint32 bgr)
{
    if (bgr == m_backColor) return;
    m_backColor = bgr;
    update();
}

void PictureBox::cls()
{
    m_items.clear();
    update();
}

void PictureBox::line(int x1, int y1, int x2, int y2)
{
    Item item;
    item.colour = m_foreColor;
    // Equal y values make a horizontal line and anything else a vertical one at x1: line(2, 5, 6,
    // 5) covers x 2 to 5, and a zero-length line gives an empty rect and is dropped.
    if (y1 == y2)
        item.rect = QRect(std::min(x1, x2), y1, std::abs(x2 - x1), 1);
    else
        item.rect = QRect(x1, std::min(y1, y2), 1, std::abs(y2 - y1));
    if (item.rect.isEmpty()) return;
    m_items.push_back(std::move(item));
    update();
}

void PictureBox::print(int x, int y, const QString &text, bool bold, bool italic, bool underlined,
                       qint32 colour)
{
    // An empty text is not stored, which keeps an empty text meaning a line in paintEvent.
    if (text.isEmpty()) return;
    Item item;
    item.text = text;
    item.rect = QRect(x, y, 0, 0);
    item.colour = colour;
    item.style = quint8((bold ? 1 : 0) | (italic ? 2 : 0) | (underlined ? 4 : 0));
    m_items.push_back(std::move(item));
    update();
}

PictureBox::PlainFont &PictureBox::plainFont(quint8 style, const QFont &font)
{
    // There is one slot per combination of the three style bits. The underline bit still picks a
    // slot of its own, although the raw font is built without underline, since the glyph run draws
    // underline itself.
    PlainFont &plain = m_plainFonts[style & 7];
    if (!plain.made) [[unlikely]] {
        plain.made = true;
        QFont styled = font;
        styled.setBold(style & 1);
        styled.setItalic(style & 2);
        styled.setUnderline(false);
        plain.raw = QRawFont::fromFont(styled);
        plain.valid = plain.raw.isValid();
        plain.run.setRawFont(plain.raw);
        // Each table is PlainLimit entries long and holds glyph 0 and Unknown until a character is
        // first met.
        plain.glyphs.assign(PlainLimit, 0);
        plain.advances.assign(PlainLimit, Unknown);
        // Combining marks lean on the letter before them.
        std::fill(plain.advances.begin() + 0x0300, plain.advances.begin() + 0x0370, NotPlain);
    }
    return plain;
}

void PictureBox::lookUpGlyph(PlainFont &plain, char16_t u)
{
    const QList<quint32> one = plain.raw.glyphIndexesForString(QString(QChar(u)));
    // Glyph index 0 means the font has no glyph, so the character is marked NotPlain and shaped;
    // otherwise its horizontal advance is stored.
    plain.glyphs[u] = one.isEmpty() ? 0 : one.first();
    plain.advances[u] = plain.glyphs[u] == 0
                            ? NotPlain
                            : plain.raw.advancesForGlyphIndexes(QList<quint32>{plain.glyphs[u]}).first().x();
}

inline qreal PictureBox::plainAdvance(PlainFont &plain, char16_t u)
{
    // Units from PlainLimit up, surrogate halves among them, are never looked up and are always
    // shaped.
    if (u >= PlainLimit) return NotPlain;
    if (plain.advances[u] == Unknown) [[unlikely]]
        lookUpGlyph(plain, u);
    return plain.advances[u];
}

bool PictureBox::drawPlain(QPainter &painter, const QPoint &at, const QString &text, quint8 style,
                           const QFont &font)
{
    PlainFont &plain = plainFont(style, font);
    if (!plain.valid) return false;
    m_glyphBuffer.clear();
    m_positionBuffer.clear();
    // Glyphs sit on a baseline at the font's ascent, so `at` is the text's top-left corner as
    // print records it; with advances 7 and 6, "Ab" is placed at x 0 and 7.
    const qreal baseline = plain.raw.ascent();
    qreal x = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const qreal advance = plainAdvance(plain, u);
        if (advance == NotPlain) return false; // shaping finds a fallback, or places the mark
        m_glyphBuffer.append(plain.glyphs[u]);
        m_positionBuffer.append(QPointF(x, baseline));
        x += advance;
    }
    plain.run.setGlyphIndexes(m_glyphBuffer);
    plain.run.setPositions(m_positionBuffer);
    plain.run.setUnderline(style & 4);
    painter.drawGlyphRun(at, plain.run);
    // Hand the buffers back, so that the next text reuses their memory.
    plain.run.setGlyphIndexes({});
    plain.run.setPositions({});
    return true;
}

qreal PictureBox::textWidth(const QString &text)
{
    // Measured as it is drawn: plain texts from the advances that place their glyphs. One pass
    // over the text, since a report's columns are fitted to every text they hold.
    PlainFont &plain = plainFont(0, font());
    // With no valid raw font, or a character that must be shaped, the width comes from
    // QFontMetricsF instead; an empty text measures 0.
    if (plain.valid) {
        qreal width = 0;
        bool whole = true;
        for (const QChar c : text) {
            const qreal advance = plainAdvance(plain, c.unicode());
            if (advance == NotPlain) {
                whole = false;
                break;
            }
            width += advance;
        }
        if (whole) return width;
    }
    return QFontMetricsF(font()).horizontalAdvance(text);
}

std::optional<qreal> PictureBox::summedAdvance(char16_t c)
{
    PlainFont &plain = plainFont(0, font());
    if (!plain.valid) return std::nullopt;
    const qreal advance = plainAdvance(plain, c);
    if (advance == NotPlain) return std::nullopt;
    return advance;
}

const QStaticText &PictureBox::shaped(const QString &text, quint8 style, const QFont &font)
{
    QString key;
    key.reserve(text.size() + 1);
    // The style digit leads the key, so one text in two styles keeps two layouts: style 3 and
    // "abc" give "3abc".
    key.append(QChar(u'0' + style));
    key.append(text);
    auto it = m_shaped.constFind(key);
    if (it != m_shaped.constEnd()) return *it;
    // At the limit the whole cache is dropped rather than one entry.
    if (m_shaped.size() >= ShapedLimit) m_shaped.clear();
    QStaticText laid(text);
    laid.setTextFormat(Qt::PlainText);
    laid.setPerformanceHint(QStaticText::AggressiveCaching);
    laid.prepare(QTransform(), font);
    // The reference points into the hash and must be used before the next call can insert or
    // clear.
    return *m_shaped.insert(key, laid);
}

void PictureBox::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange) {
        m_shaped.clear();
        for (PlainFont &plain : m_plainFonts)
            plain = PlainFont();
    }
    QWidget::changeEvent(event);
}

void PictureBox::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    const QRect dirty = event->rect();
    p.fillRect(dirty, gridcolors::toQColor(m_backColor));
    QFont font = this->font();
    // Texts are culled only vertically, by one line height of the widget's font from their top;
    // lines are culled by their own rect.
    const int lineHeight = fontMetrics().height();
    int style = -1;
    for (const Item &item : m_items) {
        const QColor colour = gridcolors::toQColor(item.colour);
        if (item.text.isEmpty()) {
            if (item.rect.intersects(dirty)) p.fillRect(item.rect, colour);
            continue;
        }
        if (item.rect.y() > dirty.bottom() || item.rect.y() + lineHeight < dirty.top()) continue;
        // style starts at -1 so that the first text always sets the painter's font; after that the
        // font changes only between styles.
        if (item.style != style) {
            style = item.style;
            font.setBold(style & 1);
            font.setItalic(style & 2);
            font.setUnderline(style & 4);
            p.setFont(font);
        }
        p.setPen(colour);
        if (!drawPlain(p, item.rect.topLeft(), item.text, item.style, font))
            p.drawStaticText(item.rect.topLeft(), shaped(item.text, item.style, font));
    }
}
