#pragma once

#include "records/ui/EntryPanel.h"

class QFrame;
class QPushButton;

// The setup window's client area: its task menu, the income and expense editor with the name
// list beside it, the adjust panel and the deletion of all transactions. The window around it
// owns the icon strip, the font panels and the hand-over to the reports window.
class SetupTasksPanel : public EntryPanel
{
    Q_OBJECT

public:
    explicit SetupTasksPanel(QWidget *parent = nullptr);

    // Income and expense editor.
    void CallIncome_Click();
    void CallExpense_Click();
    void List1_Click() override;
    void lblSave_Click();
    void lbldelete_Click();
    void lblCancel_Click();

    // Adjust panel.
    void adjustbalance_Click();
    void lblAdjust_Click();
    void lblCloseAdjust_Click();
    bool adjustPanelShown() const;

    void deletealltransactions_Click();
    void deletetransaction_Click();

    // Shows or hides the prompt and the six links of the task menu.
    void showTaskMenu(bool on);
    void hideImage11();

signals:
    void languageSupportRequested();
    // "Delete one transaction": the window hands over to the reports window.
    void deleteOneTransactionRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void openFrame(EntryKind kind) override;
    void hideFontPanel();

    LinkLabel *m_adjustBalance;
    LinkLabel *m_deleteTransaction;
    LinkLabel *m_deleteAll;
    LinkLabel *m_language;
    QPushButton *m_callIncome;
    QPushButton *m_callExpense;

    QFrame *m_editor;
    QLineEdit *m_userName;
    LinkLabel *m_save;
    LinkLabel *m_delete;
    LinkLabel *m_cancel;

    QFrame *m_adjust;
    QLabel *m_currentIncome;
    QLabel *m_currentExpense;
    QLabel *m_currentBalance;
    QLineEdit *m_newIncome;
    QLineEdit *m_newExpense;
    QLineEdit *m_newBalance;
    LinkLabel *m_adjustSave;
    LinkLabel *m_adjustClose;
};
