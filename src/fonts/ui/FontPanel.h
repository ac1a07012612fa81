#pragma once

#include "fonts/DisplayFont.h"

#include <QFrame>

#include <functional>
#include <optional>

class LinkLabel;
class List;
class QComboBox;
class QLabel;
class QListWidget;

// The setup window's font panel ("SELECT  FONTS"): the installed font families, a size of 2 to
// 9 and a sample in the chosen font. "Set" stores the choice as the user font; the window
// applies it (LOADFONTS) on the panel's applyUserFont() and closes the panel on closeRequested().
class FontPanel : public QFrame
{
    Q_OBJECT

public:
    FontPanel(List &dataGrid, QWidget *parent);

    QComboBox *cmbFontSize;
    QListWidget *FontsList;
    QLabel *sizeerror;
    QLabel *Label7;
    QLabel *lblSize;
    QLabel *lblsample;
    QLabel *Image6;
    QLabel *Label5;
    LinkLabel *closelanguage;
    LinkLabel *SetLanguage;
    QLabel *Image5;
    QLabel *Image1;

    // The list emptied and given every family the font database lists, in its order; the entry
    // equal to `select` is selected as it is added (running the font choice), and `each` sees
    // every name right after it is added.
    void fillFontList(const QString &select, const std::function<void(const QString &)> &each = {});
    // Selects the entry of exactly that text, which runs the font choice; false, with no entry
    // selected, when the list holds none.
    bool selectFont(const QString &name);
    // The selected entry's text; empty while none is selected.
    QString selectedFont() const;
    // The family the sample is drawn in: what the openers select in the list.
    QString sampleFamily() const;
    void setSampleSize(double points);

    // The first steps of LOADFONTS: the list refilled and, when settings rows 6 and 7 both hold
    // a value, the stored font selected and shown in the sample and the size label. Returns the
    // font to put on the controls, none when no user font is stored.
    std::optional<DisplayFont> showStoredFont();

    void FontsList_Click();
    void cmbFontSize_Click();
    void cmbFontSize_Change();
    void SetLanguage_Click();

    // What the setup window's two panels share: a plain-text label, and the panel's own name,
    // place over the window, cyan ground and hover tracking.
    static QLabel *makeLabel(const char *name, const QString &caption, QWidget *parent, const QRect &place);
    static void dressPanel(QFrame &panel, const QString &name);

signals:
    void applyUserFont();
    // The font the sample now shows, for the grids' cell editors; empty while the sample shows
    // none, or a font that is not installed.
    void editorFontChanged(const QString &family);
    void closeRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setSampleCaption(const QString &caption, const QString &editorFont);
    // The size the sample's font took, which the font system may have adjusted.
    QString reportedSize() const;
    void checkSize();
    void plainSample();

    List &m_grid;
};
