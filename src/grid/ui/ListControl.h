#pragma once

#include "grid/GridGeometry.h"
#include "grid/List.h"
#include "grid/ListViewHooks.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <span>
#include <utility>
#include <vector>

class PictureBox;
class cmdButton;
class lblTxt;
class QLabel;
class QTimer;

// The grid control on the screen: a header strip, a row-number strip, a grid area with one
// picture per column, two scroll bars of flat buttons, and a strip of cell editors over the
// selected row. The cells live in a `List`, which the control draws through ListViewHooks.
//
// Child widgets keep the grid's part names as objectName()s. Numbered parts are named with an
// underscore and their number: `Stolpec_k`, `lblTxt_k`, `lblHeader_k` for column k (element 0
// being the hidden template), `BtnImg_k` and `ico_k` for the arrow pictures.
//
// Sizes are pixels throughout, the control's own width and height included.
class ListControl : public QWidget, public ListViewHooks
{
    Q_OBJECT

public:
    // Draws `list` when given one (the caller keeps it alive longer than the control), else a
    // list of its own.
    explicit ListControl(QWidget *parent = nullptr, List *list = nullptr);
    ~ListControl() override;

    List *list() const { return m_list; }
    GridViewState viewState() const;

    PictureBox *columnPicture(int k) const;
    // A cell draws its text from its left edge; a column fitted to its widest text keeps this
    // much after it, so that the text stands as clear of the next column as the next column's
    // text does of its own line.
    static constexpr int FitMargin = 3;
    // Widens each of `columns` on the screen, where it is narrower, to the widest of its cells'
    // texts, as the column draws them: nothing in it shows cut. The grid's files keep the
    // columns' own widths.
    void fitColumns(std::initializer_list<int> columns);
    // Widens column `k` on the screen in the same way to the widest of `texts`, which its cells
    // may come to hold.
    void fitColumn(int k, const QStringList &texts);
    // Widens column k of each pair (k, from) on the screen in the same way to the widest text of
    // column `from` of `source`, as column k draws texts: for a grid that shows all or some of the
    // source's rows, which is then never cut and may be wider than its own texts. The source
    // keeps the widths between fits and measures only the texts it has been given since.
    void fitColumnsFrom(const List &source, std::span<const std::pair<int, int>> columns);
    void fitColumnsFrom(const List &source, std::initializer_list<std::pair<int, int>> columns)
    {
        fitColumnsFrom(source, std::span(columns.begin(), columns.size()));
    }
    // Measures what fitColumnsFrom would, fitting nothing: the source keeps the widths, and a fit
    // from it soon after measures only the texts it was given since.
    void measureColumnsFrom(const List &source, std::span<const std::pair<int, int>> columns);
    // How many texts of cells the column fits have measured.
    qint64 measuredTexts() const { return m_measuredTexts; }
    lblTxt *editor(int k) const;
    QLabel *headerLabel(int k) const;
    int splitterColumn() const { return m_splitColumn; }
    QString scrollTag() const { return m_scrollTag; }
    double verticalThumbTop() const { return m_vThumb.pos; }
    double verticalThumbHeight() const { return m_vThumb.size; }
    double horizontalThumbLeft() const { return m_hThumb.pos; }
    double horizontalThumbWidth() const { return m_hThumb.size; }

    // The display font chosen in the setup window, for the cell editors; empty while none is,
    // which leaves them their own font.
    void setEditorFont(const QString &family);
    QString editorFont() const { return m_editorFont; }

    // The timer's step, also run at once by a press on an arrow.
    void ScrollTick();

    // ListViewHooks
    void renderColumn(int stol) override;
    void setScrollers() override;
    void fitRowNumbers() override;
    void placeHeaders() override;
    void endEdit() override;
    void columnLoaded(int column) override;
    void columnUnloaded(int column) override;
    void layoutChanged() override;
    void selectRow(qint32 row, int iX) override;
    void focusScrollStrip() override;
    void editEnabledChanged(int column) override;
    void markFound(int column, int start, int length) override;

signals:
    // An editor took the focus: the reports window publishes the active column from here.
    void editorFocused(int column);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static qreal widestText(PictureBox *picture, const QStringList &texts);
    // Where column c's editor stands over its column, `height` tall from `top`.
    QRect editorPlace(int c, int top, int height) const;
    void fitColumnsOf(const std::vector<int> &columns);
    // A hidden picture in the face of column k's editor, to measure texts as the editor shows
    // them; none while the editor shows them in the column's own face.
    PictureBox *editorFace(int k);
    // The width that shows column k's widest texts whole both as the column draws them and in
    // the editor, whose face may be wider.
    int fittedWidth(int k, qreal drawn, qreal edited) const;
    void showFitted(int k, int width);
    // The widest texts of the source's columns, for the view's columns `shown`, in the face each
    // draws them in and in its editor's face where that differs (0 where it does not).
    struct WidthsFrom
    {
        std::vector<int> shown;
        std::vector<int> drawn;
        std::vector<int> edited;
    };
    WidthsFrom measureFrom(const List &source, std::span<const std::pair<int, int>> columns);
    void placeEditorsOverColumns();
    void build();
    void attach();
    PictureBox *picture(const QString &name, QWidget *parent, qint32 back);
    cmdButton *arrow(const QString &name, int picture, const char *tag);
    void drawCornerLines();
    std::vector<ColumnSpan> columnSpans() const;
    ColumnSpan span(int k) const;
    int viewHeight() const;

    void renderOneColumn(int c);
    void renderRowNumbers(bool numbers);
    void placeGridArea();
    void gridAreaResized();
    void setGridLeft(int left);
    void moveEditorsVertically();
    void moveEditorsHorizontally();
    void tint(int c, qint32 colour);
    void colourEditors(int active);
    void reselect();

    void verticalPress(int button, double y);
    void verticalDrag(int button, double y);
    void horizontalPress(int button, double x);
    void horizontalDrag(int button, double x);

    void editorChange(int c);
    void editorGotFocus(int c);
    void editorLostFocus(int c);
    void editorKeyDown(int c, int &keyCode, int &shift);
    void editorRight(int c);
    void editorLeft(int c);
    void scrollSelectedRowIntoView(int c);
    void scrollColumnIntoView(int e);
    void focusChanged(QWidget *old, QWidget *now);

    // A grid the control was given may go first when their window closes.
    QPointer<List> m_list;
    QString m_editorFont;
    std::vector<std::unique_ptr<PictureBox>> m_editorFaces;
    quint64 m_fitted = 0; // the columns fitted to their texts, one bit each
    qint64 m_measuredTexts = 0;

    PictureBox *m_picOzadje = nullptr;
    PictureBox *m_StolpecHide = nullptr;
    PictureBox *m_PicSpl = nullptr;
    PictureBox *m_picCnt = nullptr;
    PictureBox *m_PicEdit = nullptr;
    QLabel *m_lblEdit = nullptr;
    PictureBox *m_Cnt = nullptr;
    PictureBox *m_PicScrH = nullptr;
    PictureBox *m_shpDolLevo = nullptr;
    cmdButton *m_btnLevo = nullptr;
    cmdButton *m_btnDesno = nullptr;
    cmdButton *m_DrsnikH = nullptr;
    PictureBox *m_PicScrV = nullptr;
    cmdButton *m_btnGor = nullptr;
    cmdButton *m_btnDol = nullptr;
    cmdButton *m_DrsnikV = nullptr;
    PictureBox *m_picTop = nullptr;
    PictureBox *m_picHeader = nullptr;
    PictureBox *m_picTopL = nullptr;
    PictureBox *m_PicTopD = nullptr;
    PictureBox *m_PicKot = nullptr;
    QTimer *m_tmrScroll = nullptr;
    QLabel *m_BtnImg[4] = {};
    QLabel *m_ico[8] = {};

    // Element 0 of each array is the template.
    std::vector<PictureBox *> m_Stolpec;
    std::vector<QPointer<lblTxt>> m_lblTxt;
    std::vector<QLabel *> m_lblHeader;

    QString m_scrollTag;
    int m_splitColumn = 0;
    gridgeo::Thumb m_vThumb;
    gridgeo::Thumb m_hThumb;
    bool m_inKeyHandler = false;
};
