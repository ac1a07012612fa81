#pragma once

#include "records/MoneyTables.h"

#include <QPointer>
#include <QWidget>

class LinkLabel;
class MoneyBook;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;

// What the setup editor and the transaction entry frame have in common: a task menu that opens
// a frame for incomes or expenses, the type combo that switches between them and the sorted
// name list beside the frame.
class EntryPanel : public QWidget
{
    Q_OBJECT

public:
    void setMoneyBook(MoneyBook *book) { m_book = book; }
    // The box on the screen while a money action saves the data file.
    void setWaitBox(QWidget *box) { m_waitBox = box; }

    void createincome_Click();
    void createexpense_Click();
    void cmbType_Click();
    void cmbType_Change();
    virtual void List1_Click() = 0;

protected:
    explicit EntryPanel(QWidget *parent);

    // Shows the frame for the kind: what the create links and the type combo lead to.
    virtual void openFrame(EntryKind kind) = 0;

    // Shown as typed: a name with markup characters must not turn into rich text.
    static QLabel *makeLabel(const QString &name, const QString &caption, QWidget *parent);
    static QLabel *makeLabel(const QString &name, const QString &caption, QWidget *parent,
                             const QRect &place);
    // The editable "cmbType" combo in the frame, and the name list and the strip beside it.
    void makeTypeCombo(QWidget *frame);
    void makeNameList(const QRect &place, const QRect &strip);
    // The hidden "IncomeImage" and "ExpenseImage" the frame's picture is taken from.
    void makeKindPictures();

    EntryKind kind() const;
    void setPicture(EntryKind kind);
    void fillNames(EntryKind kind);
    QString selectedName() const;
    // The frame shown and emptied for the kind, the name list filled beside it.
    void showFrame(QWidget *frame, EntryKind kind);
    // The picked name's number and current value shown. -1 when no name is picked, 0 when the
    // name is not in the table, else its row.
    qint32 showPickedName();

    bool eventFilter(QObject *watched, QEvent *event) override;

    MoneyBook *m_book = nullptr;
    QPointer<QWidget> m_waitBox;

    QLabel *m_label1 = nullptr;
    LinkLabel *m_createIncome = nullptr;
    LinkLabel *m_createExpense = nullptr;
    QComboBox *m_type = nullptr;
    QLabel *m_frameImage = nullptr;
    QLabel *m_numberName = nullptr;
    QLabel *m_number = nullptr;
    QLineEdit *m_note = nullptr;
    QLabel *m_currentValue = nullptr;
    QListWidget *m_names = nullptr;
    QLabel *m_image11 = nullptr;

private:
    // The kind whose text the combo shows exactly; none for anything typed over it.
    std::optional<EntryKind> shownKind() const;

    bool m_filling = false;
};
