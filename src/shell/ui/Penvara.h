#pragma once

#include "shell/ProgramEnd.h"
#include "shell/ui/ChromeWindow.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>

class List;
class Prompter;

class QWidget;
class WindowPasswordGate;
class frmBackup;
class frmMain;
class frmPassword;
class frmSetPassword;
class frmSettings;
class frmWelcomeToOrvanta;

// The running program as the windows see it: creates the shell's windows at their first use and
// keeps them until the end, runs the start-up and ends the program. The windows of the folders
// above the shell are made by the program object in src/app, which hands their makers in and
// answers the signals below; the shell itself knows them only as places of the icon strip. One
// instance; tests build it without main() and pass an `ending` that records instead of leaving
// the event loop.
class Penvara : public QObject
{
    Q_OBJECT

public:
    ~Penvara() override;

    static Penvara &instance();

    // Creates the main window and runs its load step, the start-up.
    void start();

    frmMain *mainWindow();
    frmSettings *settings();
    frmPassword *passwordWindow();
    frmSetPassword *setPasswordWindow();
    frmBackup *backup();
    frmWelcomeToOrvanta *online();

    // The window of each place of the icon strip, made at its first use. The main and backup
    // windows are the shell's; the others come from the makers handed in.
    ChromeWindow *window(ChromeWindow::Place place);
    using WindowMaker = std::function<ChromeWindow *()>;
    void setWindowMaker(ChromeWindow::Place place, WindowMaker make);

    // While this window is on the screen, the password window's close box closes it without the
    // exit question: that window asks it itself when it is closed.
    void setQuietCloseWindow(QWidget *window) { m_quietClose = window; }
    bool quietCloseWindowVisible() const;

    // The start-up's font step: displayFontDue() asks for the stored display font to be put on
    // the windows that show it.
    void applyDisplayFont();

    // The data grid on the settings window.
    List &dataGrid();

    // CreateAppFolders; the layout fonts it found go out through layoutFontsFound().
    void CreateAppFolders();

    // The Password icon: the set-password window over the current one, focus in its first box.
    void showSetPasswordOver();
    // "Exit Penvara?": Yes removes the layout fonts and ends the program. True on Yes.
    bool askExit();
    // Ends the program at once; nothing is asked and nothing is saved.
    void end(int code = 0);
    bool ended() const { return m_ended; }
    int exitCode() const { return m_exitCode; }

    static void centre(QWidget *window);

    // The one warning for every file that was written whole but whose folder the disk did not
    // confirm: the change stands, only its surviving a power cut is in doubt.
    static QString unsyncedWriteText();

signals:
    void programEnded(int code);
    void displayFontDue();
    // Keyboard-layout font files found in the program folder and added; their links are shown.
    void layoutFontsFound(const QStringList &links);

protected:
    // `prompter` (not owned) is installed when given; `ending` replaces leaving the event loops.
    explicit Penvara(Prompter *prompter = nullptr, ProgramEnd::Handler ending = {});

    template <typename T> T *ensure(std::unique_ptr<T> &slot)
    {
        if (!slot) slot = std::make_unique<T>(*this);
        return slot.get();
    }

private:
    // Shown once the handler that wrote is over, and once for all the files it wrote.
    void warnUnsyncedLater();

    ProgramEnd::Handler m_ending;
    bool m_ended = false;
    bool m_unsyncedWarningDue = false;
    int m_exitCode = 0;

    std::unique_ptr<frmSettings> m_settings;
    std::unique_ptr<WindowPasswordGate> m_gate;
    std::unique_ptr<frmMain> m_main;
    std::unique_ptr<frmPassword> m_password;
    std::unique_ptr<frmSetPassword> m_setPassword;
    std::unique_ptr<frmBackup> m_backup;
    std::unique_ptr<frmWelcomeToOrvanta> m_online;
    std::map<ChromeWindow::Place, WindowMaker> m_makers;
    QPointer<QWidget> m_quietClose;
};
