#include "records/ui/frmIncome.h"

#include "grid/List.h"
#include "records/ui/SetupTasksPanel.h"
#include "records/ui/frmTransactions.h"
#include "shell/DataGridLayout.h"
#include "shell/ProgramFolder.h"
#include "shell/ui/IconLabel.h"
#include "shell/ui/LinkLabel.h"
#include "shell/ui/Penvara.h"
#include "shell/ui/Twips.h"
#include "shell/ui/frmBackup.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>

frmIncome::frmIncome(Penvara &app)
    : ChromeWindow(app, Place::Setup, QStringLiteral("frmIncome"), QStringLiteral("Penvara Setup")),
      m_book(app.dataGrid(), ProgramFolder::dataFile())
{
    m_tasks = new SetupTasksPanel(this);
    m_tasks->setGeometry(twips::rect(1200, 200, 7575, 5170));
    m_tasks->setMoneyBook(&m_book);
    connect(m_tasks, &SetupTasksPanel::languageSupportRequested, this, &frmIncome::sellanguage_Click);
    connect(m_tasks, &SetupTasksPanel::deleteOneTransactionRequested, this,
            &frmIncome::deletetransaction_Click);

    frmkeyboard = new QFrame(this);
    frmkeyboard->setObjectName(QStringLiteral("frmkeyboard"));
    frmkeyboard->setGeometry(twips::rect(1200, 600, 7200, 4400));
    frmkeyboard->hide();
    const struct
    {
        LinkLabel **slot;
        const char *name;
        const char *caption;
        int top;
    } links[] = {{&English1, "English1", "English (US)", 600},
                 {&Russian1, "Russian1", "Russian 1", 1000},
                 {&Russian2, "Russian2", "Russian 2", 1400}};
    for (const auto &l : links) {
        auto *link = new LinkLabel(QString::fromLatin1(l.name), QString::fromLatin1(l.caption),
                                   LinkLabel::Hover::Underline, frmkeyboard);
        link->setGeometry(twips::rect(600, l.top, 2400, 300));
        link->hide();
        registerLink(link);
        *l.slot = link;
    }

    languageframe = new QFrame(this);
    languageframe->setObjectName(QStringLiteral("languageframe"));
    languageframe->setGeometry(twips::rect(1200, 600, 7200, 4400));
    languageframe->hide();
    lblsample = new QLabel(QStringLiteral("Sample"), languageframe);
    lblsample->setObjectName(QStringLiteral("lblsample"));
    lblsample->setGeometry(twips::rect(600, 600, 3000, 600));
}

bool frmIncome::adjustPanelShown() const
{
    return m_tasks->adjustPanelShown();
}

void frmIncome::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) m_tasks->hideImage11();
    ChromeWindow::changeEvent(event);
}

void frmIncome::closeFontPanels()
{
    frmkeyboard->hide();
    languageframe->hide();
    m_tasks->lblCloseAdjust_Click();
    LOADFONTS();
}

void frmIncome::resetPanels(bool fontPanelsFirst)
{
    if (fontPanelsFirst) closeFontPanels();
    m_tasks->createincome_Click();
    m_tasks->createexpense_Click();
    if (!fontPanelsFirst) closeFontPanels();
    m_tasks->lblCancel_Click();
}

void frmIncome::Setup_Click() {}

void frmIncome::Transactions_Click()
{
    m_tasks->hideImage11();
    m_app.transactions()->strip()->Setup->setBorder(false);
    goTo(Place::Transactions);
    resetPanels(true);
}

void frmIncome::Reports_Click()
{
    m_tasks->hideImage11();
    goTo(Place::Reports);
    resetPanels(false);
}

void frmIncome::Database_Click()
{
    m_tasks->hideImage11();
    goTo(Place::Backup);
    m_app.backup()->strip()->Database->setBorder(false);
    m_app.backup()->strip()->Setup->setBorder(false);
    resetPanels(false);
}

void frmIncome::sellanguage_Click()
{
    m_tasks->hideImage11();
    m_tasks->showTaskMenu(false);
    for (const char *name : {"List1", "IncomeExpenseFrame"}) {
        if (QWidget *w = m_tasks->findChild<QWidget *>(QString::fromLatin1(name))) w->hide();
    }
    frmkeyboard->show();
}

void frmIncome::deletetransaction_Click()
{
    Reports_Click();
    m_app.startTransactionDeletion();
}

QString frmIncome::helpTopic() const
{
    if (frmkeyboard->isVisible()) return QStringLiteral("KeyboardLayout.htm");
    if (languageframe->isVisible()) return QStringLiteral("AvailableFonts.htm");
    if (adjustPanelShown()) return QStringLiteral("AdjustBalance.htm");
    return QStringLiteral("Setup.htm");
}

void frmIncome::showLayoutLinks(const QStringList &links)
{
    for (LinkLabel *link : {English1, Russian1, Russian2}) {
        if (links.contains(link->objectName())) link->show();
    }
}

void frmIncome::LOADFONTS()
{
    const List &grid = m_app.dataGrid();
    const QString name = grid.GetItem(DataGridLayout::FontNameRow, DataGridLayout::ValueColumn);
    const QString size = grid.GetItem(DataGridLayout::FontSizeRow, DataGridLayout::ValueColumn);
    if (name.isEmpty() || size.isEmpty()) return;
    lblsample->setText(name);
    bool ok = false;
    const double points = size.toDouble(&ok);
    // A control whose font cannot be set keeps its font.
    const auto apply = [&](QWidget *window) {
        for (const char *control : {"UserName", "List1", "txtNote"}) {
            QWidget *w = window->findChild<QWidget *>(QString::fromLatin1(control));
            if (!w) continue;
            QFont f = w->font();
            f.setFamily(name);
            if (ok && points > 0) f.setPointSizeF(points);
            w->setFont(f);
        }
    };
    apply(this);
    apply(m_app.transactions());
}
