/*
 * Runs the setup window: a SetupTasksPanel working on the window's own MoneyBook over the shared
 * data grid and data file, plus a font panel and a keyboard-layout panel drawn over it. The panels
 * ask for window actions through signals: language support, deleting one transaction, applying the
 * font, and closing. Each navigation slot hides Image11, moves to another place, then resets the
 * panels so the task panel ends on its task menu. LOADFONTS copies the stored user font onto named
 * controls here and in the transactions window, then emits it for the printed transaction page.
 */
#include "records/ui/frmIncome.h"

#include "fonts/UserFont.h"
#include "fonts/ui/FontPanel.h"
#include "fonts/ui/KeyboardPanel.h"
#include "grid/List.h"
#include "records/ui/SetupTasksPanel.h"
#include "shell/ProgramFolder.h"
#include "shell/ui/IconLabel.h"
#include "shell/ui/LinkLabel.h"
#include "shell/ui/Penvara.h"
#include "shell/ui/Twips.h"
#include "shell/ui/frmBackup.h"
#include "shell/ui/frmPassword.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>

frmIncome::frmIncome(Penvara &app)
    : ChromeWindow(app, Place::Setup, QStringLiteral("frmIncome"), QStringLiteral("Penvara Setup")),
      m_book(app.dataGrid(), ProgramFolder::dataFile())
{
    m_tasks = new SetupTasksPanel(this);
    m_tasks->setGeometry(twips::rect(1200, 200, 7575, 5170));
    m_tasks->setMoneyBook(&m_book);
    // The password window serves as the wait box shown during long work.
    m_tasks->setWaitBox(app.passwordWindow());
    connect(m_tasks, &SetupTasksPanel::languageSupportRequested, this, &frmIncome::sellanguage_Click);
    connect(m_tasks, &SetupTasksPanel::deleteOneTransactionRequested, this,
            &frmIncome::deletetransaction_Click);

    languageframe = new FontPanel(app.dataGrid(), this);
    frmkeyboard = new KeyboardPanel(*languageframe, this);
    // The three layout links belong to the keyboard panel; they are exposed here and registered
    // with the window chrome.
    English1 = frmkeyboard->English1;
    Russian1 = frmkeyboard->Russian1;
    Russian2 = frmkeyboard->Russian2;
    lblsample = languageframe->lblsample;
    for (LinkLabel *link : {English1, Russian1, Russian2})
        registerLink(link);
    connect(languageframe, &FontPanel::applyUserFont, this, &frmIncome::LOADFONTS);
    connect(languageframe, &FontPanel::editorFontChanged, this, &frmIncome::editorFontChanged);
    connect(languageframe, &FontPanel::closeRequested, this, &frmIncome::closelanguage_Click);
    connect(frmkeyboard, &KeyboardPanel::closeRequested, this, &frmIncome::clsekeyboard_Click);
    connect(frmkeyboard, &KeyboardPanel::availableFontsRequested, this, &frmIncome::Languagesupport_Click);
}

bool frmIncome::adjustPanelShown() const
{
    return m_tasks->adjustPanelShown();
}

void frmIncome::changeEvent(QEvent *event)
{
    // Only a change that leaves this window active hides Image11; deactivation leaves it alone.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) m_tasks->hideImage11();
    ChromeWindow::changeEvent(event);
}

void frmIncome::closeFontPanels()
{
    clsekeyboard_Click();
    closelanguage_Click();
}

// The font is applied again before the panels hide. The adjust panel closes too, so the task panel
// is back to its menu.
void frmIncome::closelanguage_Click()
{
    LOADFONTS();
    frmkeyboard->hide();
    languageframe->hide();
    languageframe->sizeerror->hide();
    m_tasks->lblCloseAdjust_Click();
}

void frmIncome::clsekeyboard_Click()
{
    closelanguage_Click();
}

// fontPanelsFirst only decides whether the font panels close before or after the task panel opens
// both frames. lblCancel_Click always comes last and leaves the task menu.
void frmIncome::resetPanels(bool fontPanelsFirst)
{
    if (fontPanelsFirst) closeFontPanels();
    m_tasks->createincome_Click();
    m_tasks->createexpense_Click();
    if (!fontPanelsFirst) closeFontPanels();
    m_tasks->lblCancel_Click();
}

// This is the setup window already, so there is nowhere to go.
void frmIncome::Setup_Click() {}

void frmIncome::Transactions_Click()
{
    m_tasks->hideImage11();
    // The transactions window's Setup icon loses its border before that window is shown.
    m_app.window(Place::Transactions)->strip()->Setup->setBorder(false);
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
    // The links of the layout fonts the system lists show, whether or not their files were found.
    languageframe->fillFontList(languageframe->sampleFamily(),
                                [this](const QString &family) { frmkeyboard->showLinkFor(family); });
    m_tasks->showTaskMenu(false);
    // The children are found by object name; a name that matches nothing is skipped.
    for (const char *name : {"List1", "IncomeExpenseFrame"}) {
        if (QWidget *w = m_tasks->findChild<QWidget *>(QString::fromLatin1(name))) w->hide();
    }
    frmkeyboard->show();
}

void frmIncome::Languagesupport_Click()
{
    frmkeyboard->clearPicture();
    frmkeyboard->hide();
    m_tasks->showTaskMenu(false);
    // Unlike the keyboard panel, the font panel also hides the adjust frame and clears the
    // keyboard picture.
    for (const char *name : {"List1", "IncomeExpenseFrame", "AdjustBalanceFrame"}) {
        if (QWidget *w = m_tasks->findChild<QWidget *>(QString::fromLatin1(name))) w->hide();
    }
    languageframe->fillFontList(languageframe->sampleFamily());
    languageframe->show();
}

void frmIncome::deletetransaction_Click()
{
    // The move to the reports window comes first, so the signal reaches a window that is already
    // showing.
    Reports_Click();
    emit transactionDeletionRequested();
}

QString frmIncome::helpTopic() const
{
    // The first visible panel wins, in this order: keyboard, fonts, adjust, then the menu.
    if (frmkeyboard->isVisible()) return QStringLiteral("KeyboardLayout.htm");
    if (languageframe->isVisible()) return QStringLiteral("AvailableFonts.htm");
    if (adjustPanelShown()) return QStringLiteral("AdjustBalance.htm");
    return QStringLiteral("Setup.htm");
}

void frmIncome::showLayoutLinks(const QStringList &links)
{
    frmkeyboard->showLinks(links);
}

void frmIncome::LOADFONTS()
{
    const std::optional<DisplayFont> font = languageframe->showStoredFont();
    if (!font) return;
    // A control whose font cannot be set keeps its font; the others are still set.
    const auto apply = [&](QWidget *window, std::initializer_list<const char *> controls) {
        for (const char *control : controls) {
            QWidget *w = window->findChild<QWidget *>(QString::fromLatin1(control));
            if (!w) continue;
            // The font starts from the application's default for that widget, not from its current
            // font, so applying it again gives the same result.
            w->setFont(font->applied(QApplication::font(w)));
            w->update();
        }
    };
    apply(this, {"UserName", "List1", "txtNote"});
    // The transactions window's controls are found by the same object names.
    apply(m_app.window(Place::Transactions), {"List1", "txtNote"});
    // A face that is not installed leaves the printed cells in the page's own font as well.
    const std::optional<double> points = font->installed() ? UserFont::points(font->size) : std::nullopt;
    // An uninstalled face sends a size of 0, which the signal's receivers take as "keep the page
    // font".
    emit transactionPageFontChanged(font->family, points.value_or(0));
}
