#pragma once

#include <QGlyphRun>
#include <QHash>
#include <QRawFont>
#include <QStaticText>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

// A picture with persistent drawing: what is printed or ruled on it stays until it is cleared,
// and it is painted again from that record whenever the window needs it. The grid's column
// pictures, row numbers, header strip, corner pieces and bar tracks are all pictures.
// Colours are blue-green-red values (0x00BBGGRR).
class PictureBox : public QWidget
{
public:
    explicit PictureBox(const QString &name, QWidget *parent);

    void setBackColor(qint32 bgr);
    qint32 backColor() const { return m_backColor; }
    void setForeColor(qint32 bgr) { m_foreColor = bgr; }
    qint32 foreColor() const { return m_foreColor; }

    // Forgets every line and text.
    void cls();
    // A horizontal or vertical line in the fore colour from the first point up to, not
    // including, the second.
    void line(int x1, int y1, int x2, int y2);
    // One line of text with its top-left corner at (x, y), transparent, in the picture's font
    // with the given styles and colour.
    void print(int x, int y, const QString &text, bool bold, bool italic, bool underlined, qint32 colour);

    int drawnItems() const { return int(m_items.size()); }
    // The width a text takes when printed plain (no bold, italic or underline) in the picture's
    // font, in pixels.
    qreal textWidth(const QString &text);
    // What textWidth adds for `c` in a text of plain letters; nothing for a character that makes
    // it shape the whole text.
    std::optional<qreal> summedAdvance(char16_t c);

    // The grid's typeface: Arial, which the Liberation fonts stand in for on Linux.
    static QFont arial(double pointSize);

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Texts of plain letters (Latin, Greek, Cyrillic, no combining marks) are laid out glyph by
    // glyph from the font's advances into reused buffers, which costs far less than shaping and
    // allocates nothing; a thumb drag over a long grid shows new texts at every step.
    bool drawPlain(QPainter &painter, const QPoint &at, const QString &text, quint8 style, const QFont &font);
    // Anything else is shaped; those layouts are kept, keyed by style and text, and dropped when
    // there are many.
    static constexpr qsizetype ShapedLimit = 4096;
    const QStaticText &shaped(const QString &text, quint8 style, const QFont &font);
    // The glyph and advance of every plain character, per style, looked up once.
    static constexpr int PlainLimit = 0x530;
    struct PlainFont
    {
        bool made = false;  // raw is then the font's
        bool valid = false; // raw.isValid(), which is a call into the library for every text
        QRawFont raw;
        QGlyphRun run;
        std::vector<quint32> glyphs;
        // One read tells all a measure needs of a character: its advance, Unknown until looked
        // up, or NotPlain for a character the font lacks and for combining marks, which shaping
        // places. Asked for every character of every text.
        std::vector<qreal> advances;
    };
    static constexpr qreal Unknown = -1;
    static constexpr qreal NotPlain = -2;
    PlainFont &plainFont(quint8 style, const QFont &font);
    // The character's advance, its glyph looked up on first use; NotPlain when it is to be shaped.
    static qreal plainAdvance(PlainFont &plain, char16_t u);
    static void lookUpGlyph(PlainFont &plain, char16_t u);

    struct Item
    {
        QString text; // empty for a line
        QRect rect;   // a line's pixels, or the text's top-left corner
        qint32 colour = 0;
        quint8 style = 0; // 1 bold, 2 italic, 4 underlined
    };

    qint32 m_backColor = 0xFFFFFF;
    qint32 m_foreColor = 0;
    std::vector<Item> m_items;
    QHash<QString, QStaticText> m_shaped;
    QList<quint32> m_glyphBuffer;
    QList<QPointF> m_positionBuffer;
    PlainFont m_plainFonts[8];
};
