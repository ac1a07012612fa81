#pragma once

#include <QFrame>

class FontPanel;
class LinkLabel;
class QLabel;

// The setup window's keyboard-layout panel ("SELECT KEYBOARD LAYOUT"): the three layouts whose
// fonts draw Cyrillic or Latin letters on the keys of a US keyboard, a picture of the chosen one
// and " Set", which makes its font, at size 8, the user font through the font panel's Set. The
// window opens the font panel on availableFontsRequested() and closes this one on
// closeRequested().
class KeyboardPanel : public QFrame
{
    Q_OBJECT

public:
    KeyboardPanel(FontPanel &fonts, QWidget *parent);

    LinkLabel *Languagesupport;
    LinkLabel *English1;
    LinkLabel *Russian1;
    LinkLabel *Russian2;
    QLabel *imgEnglish;
    QLabel *imgRussian1;
    QLabel *imgRussian2;
    // Shows the chosen layout's picture; its tool tip holds the chosen layout's font name, empty
    // while none is chosen.
    QLabel *imgselectedkeyboard;
    LinkLabel *setkeyboard;
    LinkLabel *clsekeyboard;
    // The heading, also the sample of the presence test: it shows the last tested layout font.
    QLabel *lblSELKEYSAMPLE;
    QLabel *Image8;
    QLabel *Image9;

    // Shows the link of the layout whose font has that family name, when there is one.
    void showLinkFor(const QString &family);
    // Shows the links of that name (their font files were found and added).
    void showLinks(const QStringList &links);
    // The picture goes; the chosen layout stays.
    void clearPicture();

    void English1_Click();
    void Russian1_Click();
    void Russian2_Click();
    void setkeyboard_Click();

signals:
    void availableFontsRequested();
    void closeRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void chooseLayout(int index);
    // The layout's message, its link hidden and no layout chosen.
    void layoutMissing(int index);
    LinkLabel *link(int index) const;
    QLabel *picture(int index) const;

    FontPanel &m_fonts;
};
