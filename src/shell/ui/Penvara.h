#pragma once

#include "shell/ProgramEnd.h"
#include "shell/ui/ChromeWindow.h"

#include <QObject>
#include <QStringList>

#include <memory>

class List;
class Prompter;

class QWidget;
class WindowPasswordGate;
class frmBackup;
class frmGraph;
class frmIncome;
class frmMain;
class frmPassword;
class frmReports;
class frmSetPassword;
class frmSettings;
class frmTransactions;
class frmWelcomeToOrvanta;

// The running program as the windows see it: creates each window at its first use and keeps it
// until the end, runs the start-up and ends the program. The shell's own windows live here; the
// windows of the folders above the shell are made by the program object in src/app, and a window
// reaches one above its own folder only through the operations below. One instance; tests build
// it without main() and pass an `ending` that records instead of leaving the event loop.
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
    virtual frmIncome *income() = 0;
    virtual frmTransactions *transactions() = 0;
    virtual frmReports *reports() = 0;
    virtual frmGraph *graph() = 0;
    virtual ChromeWindow *window(ChromeWindow::Place place) = 0;
    // Without creating the window.
    virtual bool isGraphVisible() const = 0;

    // The setup window's LOADFONTS: the stored display font onto the windows that show it.
    virtual void LOADFONTS() = 0;
    // The setup window's links of the keyboard-layout fonts found in the program folder.
    virtual void showLayoutLinks(const QStringList &links) = 0;
    // "Delete one transaction": the entering-order report in the reports window.
    virtual void startTransactionDeletion() = 0;
    // The reports window's "Chart Reports": the charts window, with its "X" shown, in place of
    // the reports window, showing the income chart.
    virtual void showIncomeChart() = 0;

    // The data grid on the settings window.
    List &dataGrid();

    // CreateAppFolders, and the setup window's links of the layout fonts it found.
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

signals:
    void programEnded(int code);

protected:
    // `prompter` (not owned) is installed when given; `ending` replaces leaving the event loops.
    explicit Penvara(Prompter *prompter = nullptr, ProgramEnd::Handler ending = {});

    template <typename T> T *ensure(std::unique_ptr<T> &slot)
    {
        if (!slot) slot = std::make_unique<T>(*this);
        return slot.get();
    }

private:
    ProgramEnd::Handler m_ending;
    bool m_ended = false;
    int m_exitCode = 0;

    std::unique_ptr<frmSettings> m_settings;
    std::unique_ptr<WindowPasswordGate> m_gate;
    std::unique_ptr<frmMain> m_main;
    std::unique_ptr<frmPassword> m_password;
    std::unique_ptr<frmSetPassword> m_setPassword;
    std::unique_ptr<frmBackup> m_backup;
    std::unique_ptr<frmWelcomeToOrvanta> m_online;
};
