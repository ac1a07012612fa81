#pragma once

#include <QWidget>

class QLineEdit;

// The grid's in-place cell editor: one borderless text box. It shows a cell's text in the cell's
// colour and styles, keeps the text single-line, and reports changes, keys, the caret reaching
// an end of the text, mouse moves and focus through its signals. It knows nothing of the grid.
class lblTxt : public QWidget
{
    Q_OBJECT

public:
    // How many characters typing and pasting may bring the text to. A longer text that the grid
    // shows stays whole; only input is held back.
    static constexpr int MaxLength = 200;

    explicit lblTxt(QWidget *parent = nullptr);

    // The text when the text box last got the focus with all of it selected.
    QString OnFocus;
    // When set, the next focus keeps the present selection instead of selecting all, once.
    bool DisableSelectAll = false;
    // The grid's focus snapshot: "row|column|text".
    QString Tag;

    void setForeColor(qint32 newColor);
    void setBackColor(qint32 newColor);
    qint32 backColor() const { return m_backColor; }
    void setBold(bool I);
    void setItallic(bool I);
    void setUnderlined(bool I);
    QString Text() const;
    // Raises Change, for the text as it stands after line breaks are taken out.
    void setText(const QString &I);
    // Reading the state also gives the text box the display font, when one is chosen.
    bool Enabled();
    // The display font chosen in the setup window; empty while none is, which keeps the text
    // box's own font.
    void setDisplayFamily(const QString &family) { m_displayFamily = family; }
    void setEditorEnabled(bool I);
    void Selected();
    void SelectText(int Start, int Lenght);

    QLineEdit *textBox() const { return m_txt; }
    // How much wider than its text's advance, in pixels, the editor is to be to show the text
    // whole, from its first character to its last, without scrolling it.
    int roomAroundText() const;

signals:
    void Change();
    void KeyDown(int &KeyCode, int &Shift);
    void Right();
    void Left();
    void MouseMove(int Button, int Shift, double X, double Y);
    void ExitFocus();
    void GotFocus();
    void LostFocus();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void textChanged(const QString &text);
    void applyPalette();

    QLineEdit *m_txt = nullptr;
    QString m_displayFamily;
    QString m_previous;       // the text after the last change
    bool m_adjusting = false; // while the editor rewrites its own text
    bool m_userEdit = false;  // the change under way came from typing or pasting
    int m_changes = 0;
    qint32 m_foreColor = 0;
    qint32 m_backColor = 0xFFFFFF;
};
