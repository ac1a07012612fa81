#include "grid/ui/ListControl.h"

#include "grid/List.h"
#include "grid/TextMeasure.h"
#include "grid/ui/PictureBox.h"
#include "grid/ui/lblTxt.h"

#include <QApplication>
#include <QFontInfo>
#include <QLineEdit>

#include <algorithm>
#include <cmath>

// Fitting columns to their texts: as the column pictures draw them, and as the cell editors show
// them where their face differs.

namespace {

// Goes up whenever the fonts on offer change: a text may then be drawn in other glyphs.
int fontsGeneration()
{
    static int generation = 0;
    [[maybe_unused]] static const bool watching = [] {
        QObject::connect(qApp, &QGuiApplication::fontDatabaseChanged, [] { ++generation; });
        return true;
    }();
    return generation;
}

// Texts of another grid's columns measured as the columns of this view that show them draw
// them: `pictures[from]` draws the source's column `from`.
class ShownWidths : public TextMeasure
{
public:
    ShownWidths(const std::vector<PictureBox *> &pictures, qint64 &measured)
        : m_pictures(pictures), m_measured(measured)
    {
    }
    QString key(int column) override
    {
        return m_pictures[size_t(column)]->font().key() + u'/' + QString::number(fontsGeneration());
    }
    int width(int column, const QString &text) override
    {
        ++m_measured;
        return int(std::ceil(m_pictures[size_t(column)]->textWidth(text)));
    }
    std::optional<qreal> summedAdvance(int column, char16_t c) override
    {
        return m_pictures[size_t(column)]->summedAdvance(c);
    }

private:
    const std::vector<PictureBox *> &m_pictures;
    qint64 &m_measured;
};

} // namespace

void ListControl::fitColumns(std::initializer_list<int> columns)
{
    fitColumnsOf(std::vector<int>(columns));
}

void ListControl::fitColumnsOf(const std::vector<int> &columns)
{
    std::vector<int> fitted;
    // Each column's picture, editor face and widest texts, found by the column's number: every
    // text of a large report comes through here.
    std::vector<PictureBox *> picture(size_t(m_list->ColumnCount) + 1, nullptr);
    std::vector<PictureBox *> face(picture.size(), nullptr);
    std::vector<qreal> widest(picture.size(), 0);
    std::vector<qreal> widestEdited(picture.size(), 0);
    for (const int k : columns) {
        if (k < 1 || k > m_list->ColumnCount || !columnPicture(k) || picture[size_t(k)]) continue;
        picture[size_t(k)] = columnPicture(k);
        face[size_t(k)] = editorFace(k);
        fitted.push_back(k);
    }
    // One walk for all the columns: each row's cells are read once.
    m_list->forEachTextInMemoryOrder(fitted, 1, m_list->ListCount, [&](qint32, int k, const QString &text) {
        widest[size_t(k)] = std::max(widest[size_t(k)], picture[size_t(k)]->textWidth(text));
        ++m_measuredTexts;
        if (PictureBox *edited = face[size_t(k)]) {
            widestEdited[size_t(k)] = std::max(widestEdited[size_t(k)], edited->textWidth(text));
            ++m_measuredTexts;
        }
    });
    for (const int k : fitted)
        showFitted(k, fittedWidth(k, widest[size_t(k)], widestEdited[size_t(k)]));
    placeEditorsOverColumns();
}

ListControl::WidthsFrom ListControl::measureFrom(const List &source, std::span<const std::pair<int, int>> columns)
{
    std::vector<PictureBox *> pictures(size_t(List::MaxColumns) + 1, nullptr);
    std::vector<PictureBox *> faces(pictures.size(), nullptr);
    WidthsFrom widths;
    std::vector<int> from;
    std::vector<int> editedFrom; // the columns of `from` whose editors show another face
    for (const auto &[k, f] : columns) {
        if (k < 1 || k > m_list->ColumnCount || !columnPicture(k) || f < 1 || f > List::MaxColumns ||
            pictures[size_t(f)])
            continue;
        pictures[size_t(f)] = columnPicture(k);
        widths.shown.push_back(k);
        from.push_back(f);
        faces[size_t(f)] = editorFace(k);
        if (faces[size_t(f)]) editedFrom.push_back(f);
    }
    ShownWidths measure(pictures, m_measuredTexts);
    widths.drawn = source.widestTexts(from, measure);
    // A second measure of the texts in the editors' face, kept by the source beside the first:
    // only while the editors show another face.
    widths.edited.assign(from.size(), 0);
    if (!editedFrom.empty()) {
        ShownWidths editedMeasure(faces, m_measuredTexts);
        const std::vector<int> edited = source.widestTexts(editedFrom, editedMeasure);
        for (size_t i = 0, j = 0; i < from.size() && j < editedFrom.size(); ++i)
            if (from[i] == editedFrom[j]) widths.edited[i] = edited[j++];
    }
    return widths;
}

void ListControl::fitColumnsFrom(const List &source, std::span<const std::pair<int, int>> columns)
{
    const WidthsFrom widths = measureFrom(source, columns);
    for (size_t i = 0; i < widths.shown.size(); ++i)
        showFitted(widths.shown[i], fittedWidth(widths.shown[i], widths.drawn[i], widths.edited[i]));
    placeEditorsOverColumns();
}

void ListControl::measureColumnsFrom(const List &source, std::span<const std::pair<int, int>> columns)
{
    measureFrom(source, columns);
}

void ListControl::fitColumn(int k, const QStringList &texts)
{
    if (!columnPicture(k) || k < 1 || k > m_list->ColumnCount) return;
    PictureBox *face = editorFace(k);
    showFitted(k, fittedWidth(k, widestText(columnPicture(k), texts), face ? widestText(face, texts) : 0));
    placeEditorsOverColumns();
}

PictureBox *ListControl::editorFace(int k)
{
    const lblTxt *ed = editor(k);
    const PictureBox *column = columnPicture(k);
    if (!ed || !column) return nullptr;
    // Measured plain, as the column's own texts are.
    QFont font = ed->textBox()->font();
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    font.setResolveMask(QFont::AllPropertiesResolved);
    const QFontInfo editorInfo(font);
    const QFontInfo columnInfo(column->font());
    if (editorInfo.family() == columnInfo.family() && editorInfo.styleName() == columnInfo.styleName() &&
        editorInfo.pixelSize() == columnInfo.pixelSize() && editorInfo.weight() == columnInfo.weight() &&
        editorInfo.style() == columnInfo.style())
        return nullptr;
    for (const auto &face : m_editorFaces)
        if (face->font() == font) return face.get();
    auto face = std::make_unique<PictureBox>(QStringLiteral("editorFace"), nullptr);
    face->setFont(font);
    m_editorFaces.push_back(std::move(face));
    return m_editorFaces.back().get();
}

int ListControl::fittedWidth(int k, qreal drawn, qreal edited) const
{
    // The editor shapes its text, which in some faces sets letters such as a double f a pixel or
    // two wider than their advances summed: the margin after the text takes that up.
    int width = int(std::ceil(drawn));
    if (edited > 0) width = std::max(width, int(std::ceil(edited)) + editor(k)->roomAroundText());
    return width + FitMargin;
}

void ListControl::showFitted(int k, int width)
{
    m_fitted |= quint64(1) << k;
    m_list->showColumnAtLeast(k, width);
}

void ListControl::placeEditorsOverColumns()
{
    // A report opened from its file shows its first row under the editors before its columns are
    // fitted: the editors widen with their columns, or they would cut what the columns show whole.
    for (int k = 1; k < int(m_lblTxt.size()); ++k)
        if (lblTxt *ed = editor(k)) ed->setGeometry(editorPlace(k, ed->y(), ed->height()));
}

qreal ListControl::widestText(PictureBox *picture, const QStringList &texts)
{
    qreal widest = 0;
    for (const QString &text : texts)
        widest = std::max(widest, picture->textWidth(text));
    return widest;
}
