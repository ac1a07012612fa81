/*
 * Holds the one program object that the windows reach through instance(). It installs the
 * end-of-program handler and the unsynced-write notice on construction and removes both on
 * destruction. Each shell window is made on first request and owned here until the destructor.
 * window() maps icon-strip places to windows: it builds the main and backup ones itself and the
 * rest through the makers handed in.
 */
#include "shell/ui/Penvara.h"

#include "grid/List.h"
#include "platform/Prompter.h"
#include "platform/SafeFile.h"
#include "platform/ui/ScreenPlace.h"
#include "shell/AppFolders.h"
#include "shell/ui/BusyScope.h"
#include "shell/ui/WindowPasswordGate.h"
#include "shell/ui/frmBackup.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/frmPassword.h"
#include "shell/ui/frmSetPassword.h"
#include "shell/ui/frmSettings.h"
#include "shell/ui/frmWelcomeToOrvanta.h"

#include <QApplication>
#include <QLineEdit>

#include <utility>

namespace {
// Set by the constructor and cleared by the destructor; instance() asserts on it.
Penvara *g_app = nullptr;
}

Penvara::Penvara(Prompter *prompter, ProgramEnd::Handler ending) : m_ending(std::move(ending))
{
    Q_ASSERT_X(!g_app, "Penvara", "one program object at a time");
    g_app = this;
    if (prompter) Prompter::setInstance(prompter);
    // The end is marked first, so a warning already queued by warnUnsyncedLater is no longer
    // shown.
    ProgramEnd::setHandler([this](int code) {
        m_ended = true;
        m_exitCode = code;
        emit programEnded(code);
        if (m_ending) {
            m_ending(code);
            return;
        }
        // Leaves every running event loop, a modal password window's included; main() does
        // not enter its loop when the end came during the start-up.
        for (QWidget *w : QApplication::topLevelWidgets())
            w->hide();
        QCoreApplication::exit(code);
    });
    SafeFile::setUnsyncedNotice([](const QString &) { instance().warnUnsyncedLater(); });
}

Penvara::~Penvara()
{
    // Windows go before the settings window that holds the data grid they use; those above the
    // shell are gone already.
    m_online.reset();
    m_backup.reset();
    m_setPassword.reset();
    m_password.reset();
    m_main.reset();
    // The grid drops its pointer to the gate before the settings window and the gate are
    // destroyed.
    if (m_settings) m_settings->List1->setPasswordGate(nullptr);
    m_settings.reset();
    m_gate.reset();
    // After this, no end request or write notice can reach the object being destroyed.
    ProgramEnd::setHandler({});
    SafeFile::setUnsyncedNotice(nullptr);
    g_app = nullptr;
}

Penvara &Penvara::instance()
{
    Q_ASSERT_X(g_app, "Penvara::instance", "no program object");
    return *g_app;
}

QString Penvara::unsyncedWriteText()
{
    return QStringLiteral("Saved, but the disk did not confirm it. A power cut now could undo this change.");
}

void Penvara::warnUnsyncedLater()
{
    // std::exchange returns the old flag, so a notice arriving while a warning is pending only
    // joins it.
    if (std::exchange(m_unsyncedWarningDue, true)) return;
    // Not from inside the write: the caller goes on as after any finished save, and a message
    // box there would run other handlers in the middle of it. Nor while a wait box waits, which
    // runs queued calls before the action that saved is over.
    QMetaObject::invokeMethod(
        this,
        [this] {
            BusyScope::whenIdle(this, [this] {
                // The flag is cleared before the box shows, so a write made after this point can
                // warn again.
                m_unsyncedWarningDue = false;
                if (!m_ended) Prompter::instance().show(unsyncedWriteText(), Prompter::Icon::Exclamation);
            });
        },
        Qt::QueuedConnection);
}

void Penvara::start()
{
    mainWindow()->Form_Load();
}

frmMain *Penvara::mainWindow()
{
    return ensure(m_main);
}

frmSettings *Penvara::settings()
{
    if (!m_settings) {
        // The gate is made only together with the settings window and is wired into its grid at
        // once.
        m_settings = std::make_unique<frmSettings>(*this);
        m_gate = std::make_unique<WindowPasswordGate>(*this);
        m_settings->List1->setPasswordGate(m_gate.get());
    }
    return m_settings.get();
}

frmPassword *Penvara::passwordWindow()
{
    return ensure(m_password);
}

frmSetPassword *Penvara::setPasswordWindow()
{
    return ensure(m_setPassword);
}

frmBackup *Penvara::backup()
{
    return ensure(m_backup);
}

frmWelcomeToOrvanta *Penvara::online()
{
    if (!m_online) {
        m_online = std::make_unique<frmWelcomeToOrvanta>(*this);
        // Its load step runs once, when the window is first made.
        m_online->Form_Load();
    }
    return m_online.get();
}

ChromeWindow *Penvara::window(ChromeWindow::Place place)
{
    switch (place) {
    case ChromeWindow::Place::Main:
        return mainWindow();
    case ChromeWindow::Place::Backup:
        return backup();
    default:
        break;
    }
    // Any other place needs a maker from setWindowMaker; in a build without assertions, a missing
    // maker falls back to the main window.
    const auto made = m_makers.find(place);
    Q_ASSERT_X(made != m_makers.end(), "Penvara::window", "no maker for this place");
    return made != m_makers.end() ? made->second() : mainWindow();
}

void Penvara::setWindowMaker(ChromeWindow::Place place, WindowMaker make)
{
    // A second maker for the same place replaces the first.
    m_makers[place] = std::move(make);
}

bool Penvara::quietCloseWindowVisible() const
{
    // The QPointer reads null once the window is destroyed, so a deleted window counts as not
    // visible.
    return m_quietClose && m_quietClose->isVisible();
}

void Penvara::applyDisplayFont()
{
    emit displayFontDue();
}

List &Penvara::dataGrid()
{
    return *settings()->List1;
}

void Penvara::CreateAppFolders()
{
    const QStringList links = AppFolders::CreateAppFolders();
    if (!links.isEmpty()) emit layoutFontsFound(links);
}

void Penvara::showSetPasswordOver()
{
    frmSetPassword *w = setPasswordWindow();
    // If the window is already up it is hidden, then shown, raised and activated, so that it comes
    // over the current window.
    if (w->isVisible()) w->hide();
    w->show();
    w->raise();
    w->activateWindow();
    w->Text1->setFocus();
}

bool Penvara::askExit()
{
    // On No nothing happens and the program goes on.
    if (!Prompter::instance().askYesNo(QStringLiteral("Exit ") + programTitle() + QLatin1Char('?')))
        return false;
    settings()->GASIFONT();
    end();
    return true;
}

void Penvara::end(int code)
{
    ProgramEnd::request(code);
}

void Penvara::centre(QWidget *window)
{
    ScreenPlace::centre(window);
}
