#pragma once

#include "records/MoneyBook.h"
#include "shell/ui/ChromeWindow.h"

class FontPanel;
class KeyboardPanel;
class LinkLabel;
class QLabel;
class SetupTasksPanel;

// The setup window: incomes and expenses, the balance adjustment and the display font. Its
// panels stand on the window's chrome; at most one is shown at a time.
class frmIncome : public ChromeWindow
{
    Q_OBJECT

public:
    explicit frmIncome(Penvara &app);

    // The keyboard-layout panel and the font panel.
    KeyboardPanel *frmkeyboard = nullptr;
    FontPanel *languageframe = nullptr;
    LinkLabel *English1 = nullptr;
    LinkLabel *Russian1 = nullptr;
    LinkLabel *Russian2 = nullptr;
    QLabel *lblsample = nullptr;

    QString helpTopic() const override;

    // Applies the user's display font from settings rows 6 and 7 to the name and note boxes
    // and lists of the setup and transactions windows and to the printed transaction page's
    // name and note cells. Nothing changes while no user font is stored.
    void LOADFONTS();
    // The two panels' Close: the user font applied again, both panels closed, the task menu.
    void closelanguage_Click();
    void clsekeyboard_Click();
    // Shows the keyboard-layout links named (their font files were found and added).
    void showLayoutLinks(const QStringList &links);
    // The adjust panel, when the window has one; its help topic wins over the menu's.
    virtual bool adjustPanelShown() const;

    // The task menu, the income and expense editor and the adjust panel.
    SetupTasksPanel *tasks() const { return m_tasks; }

signals:
    // "Delete one transaction": the entering-order report is wanted in the reports window.
    void transactionDeletionRequested();
    // The printed transaction page's name and note cells take this font; an empty face or a
    // size that is no positive number leaves that part in the page's own font.
    void transactionPageFontChanged(const QString &faceName, double pointSize);
    // The font the grids' cell editors take; empty leaves them their own.
    void editorFontChanged(const QString &family);

public slots:
    void Setup_Click() override;
    void Transactions_Click() override;
    void Reports_Click() override;
    void Database_Click() override;

protected:
    void changeEvent(QEvent *event) override;

private:
    // What the keyboard-layout and font panels' Close do on every way out of the window: both
    // panels and the adjust panel closed, the user's font applied again.
    void closeFontPanels();
    void resetPanels(bool fontPanelsFirst);
    void sellanguage_Click();
    void Languagesupport_Click();
    void deletetransaction_Click();

    MoneyBook m_book;
    SetupTasksPanel *m_tasks = nullptr;
};
