#include "shell/ui/frmMain.h"

#include "grid/List.h"
#include "platform/Clock.h"
#include "platform/FileOwner.h"
#include "platform/Prompter.h"
#include "platform/Remedy.h"
#include "platform/WriteRefusal.h"
#include "shell/AppFolders.h"
#include "shell/DataFileRescue.h"
#include "shell/DataFileWriter.h"
#include "shell/DataGridLayout.h"
#include "shell/ProgramEnd.h"
#include "shell/ProgramFolder.h"
#include "shell/WebAddresses.h"
#include "shell/ui/Penvara.h"
#include "shell/ui/Twips.h"
#include "shell/ui/frmPassword.h"
#include "shell/ui/frmSetPassword.h"
#include "shell/ui/frmSettings.h"
#include "shell/ui/frmWelcomeToOrvanta.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QSysInfo>

#include <cerrno>

frmMain::frmMain(Penvara &app) : ChromeWindow(app, Place::Main, QStringLiteral("frmMain"), programTitle())
{
    setFixedBorder(true);
    LabelVersion = new QLabel(QStringLiteral("Version"), this);
    LabelVersion->setObjectName(QStringLiteral("LabelVersion"));
    LabelVersion->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    QFont f = LabelVersion->font();
    f.setBold(true);
    LabelVersion->setFont(f);
    LabelVersion->setGeometry(twips::rect(6600, 4800, 2000, 300));
    LabelVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

QString frmMain::helpTopic() const
{
    return QStringLiteral("Welcome.htm");
}

void frmMain::Form_Load()
{
    // 1. The Online window; its loading makes the program folders.
    showOnlineForCheck();
    // 2.
    LabelVersion->setText(DataGridLayout::versionCaption());
    // 3.
    m_app.CreateAppFolders();

    // 4. The settings window, and with it the spreadsheet probe, comes before the load.
    List &grid = m_app.dataGrid();
    const QString dataFile = ProgramFolder::dataFile();
    // A save killed before its rename left a full copy of the data file behind.
    DataFileRescue::removeSaveLeftovers(dataFile);
    const ListLoadResult loaded = grid.OpenFile(dataFile);
    if (ProgramEnd::requested()) return;
    if (loaded == ListLoadResult::NotOpened) {
        // Nothing of it was read, so nothing says it is damaged: it may be whole, and only this
        // user may not open it, as after a start as root. It stays as and where it is.
        endWithUnopenedDataFile(dataFile, grid.lastOpenError());
        return;
    }
    if (loaded == ListLoadResult::PasswordRefused) {
        // Without the password the user's data must not be replaced by a new grid.
        m_app.end();
        return;
    }
    // Said once the start goes on: a start that ends says what makes it end, and no more.
    if (const QStringList barred = AppFolders::barred(); !barred.isEmpty()) warnBarred(barred);

    // 5. An unusable data file is put aside before the grid is set up anew, never overwritten.
    const bool unusable = loaded == ListLoadResult::Unreadable ||
                          (loaded == ListLoadResult::Loaded && !DataGridLayout::signatureValid(grid));
    const QString kept =
        unusable ? DataFileRescue::keepInvalid(dataFile, Clock::instance().now()) : QString();
    if (unusable && kept.isEmpty() && QFileInfo(dataFile).size() > 0) {
        // It could not be put aside: a new grid saved over it would lose whatever it still holds.
        endWithUntouchedDataFile(QStringLiteral("Your data file cannot be read and could not be set aside:"),
                                 dataFile);
        return;
    }
    if (!kept.isEmpty()) {
        // Without a word the user would take the first-run welcome for the loss of his data.
        warnDataFileKept(QStringLiteral("Your data file could not be read. It was kept as:"), kept,
                         QStringLiteral(" starts with a new data file."));
    } else if (!unusable && loaded == ListLoadResult::Loaded && grid.lastLoadDamaged()) {
        // A save writes only what could be read: the file as it was is copied first.
        const QString copy = DataFileRescue::keepDamaged(dataFile, Clock::instance().now());
        if (copy.isEmpty()) {
            endWithUntouchedDataFile(
                QStringLiteral("Your data file is damaged and could not be copied aside:"), dataFile);
            return;
        }
        // Then what could be read takes the file's place at once: the reports and the backup read
        // the data file itself, and a damaged one would end the session at its first report.
        if (!DataFileWriter::saveAsLoaded(grid)) {
            endWithUntouchedDataFile(
                QStringLiteral("Your data file is damaged, and what could be read of it could not be saved:"),
                dataFile);
            return;
        }
        warnDataFileKept(QStringLiteral("Your data file is damaged: part of it could not be read. The file "
                                        "as it was is kept as:"),
                         copy,
                         QStringLiteral(" goes on with what could be read. What could be read is now saved "
                                        "as your data file."));
    }
    if (!DataGridLayout::signatureValid(grid)) grid.Clear();

    // 6. A new or emptied data grid.
    if (!DataGridLayout::hasSettingsRows(grid)) {
        DataGridLayout::firstRunSetup(grid);
        Prompter::instance().show(QStringLiteral("Welcome to ") + programTitle() +
                                      QStringLiteral(" , Basic Personal Finance Tracking Software. ") +
                                      QLatin1Char('\n') + QStringLiteral(" Please enter your password."),
                                  Prompter::Icon::Information);
        frmSetPassword *setPassword = m_app.setPasswordWindow();
        setPassword->show();
        hide();
        setPassword->activateWindow();
        setPassword->Text1->setFocus();
    }

    // 7. Every run.
    if (DataGridLayout::hasSettingsRows(grid)) {
        m_app.settings()->CURRENTPASSWORD->setText(
            grid.GetItem(DataGridLayout::PasswordRow, DataGridLayout::ValueColumn));
        m_app.passwordWindow()->startupShow();
        hide();
    }

    // 8.
    m_app.applyDisplayFont();
}

void frmMain::endWithUntouchedDataFile(const QString &why, const QString &dataFile)
{
    Prompter::instance().show(why + QStringLiteral("\n\n") + QDir::toNativeSeparators(dataFile) +
                                  QStringLiteral("\n\nMove it away or restore a backup, then start ") +
                                  programTitle() + QStringLiteral(" again."),
                              Prompter::Icon::Critical);
    m_app.end();
}

void frmMain::endWithUnopenedDataFile(const QString &dataFile, int error)
{
    const QString file = Remedy::reached(dataFile);
    const QString owner = FileOwner::ownerName(file);
    const bool own = FileOwner::isOwn(file);
    QString text = QStringLiteral("Your data file could not be opened:\n\n") + WriteRefusal::place(dataFile) +
                   QStringLiteral("\n\n");
    if (own)
        text += QStringLiteral("It is yours, and the system says: ");
    else if (!owner.isEmpty())
        text +=
            QStringLiteral("It belongs to the user \"") + owner + QStringLiteral("\", and the system says: ");
    else
        text += QStringLiteral("The system says: ");
    const Remedy remedy = Remedy::of(dataFile, ProgramFolder::path(), R_OK | W_OK);
    text += qt_error_string(error) + QLatin1Char('.') +
            (remedy.note().isEmpty() ? QString() : QLatin1Char(' ') + remedy.note()) +
            QStringLiteral("\n\n") + programTitle() + QStringLiteral(" leaves it as it is and ends.");
    const QStringList commands = error == EACCES || error == EPERM ? remedy.commands() : QStringList();
    const QString lead = remedy.kind() == Remedy::Kind::Open   ? QStringLiteral("To open it again, run")
                         : remedy.kind() == Remedy::Kind::Take ? QStringLiteral("To make it yours again, run")
                                                               : remedy.lead();
    if (commands.isEmpty())
        text += QStringLiteral(" Start ") + programTitle() + QStringLiteral(" again once it can be opened.");
    else
        text += QLatin1Char(' ') + lead + QStringLiteral("\n\n") + commands.join(QLatin1Char('\n')) +
                QStringLiteral("\n\nand start ") + programTitle() + QStringLiteral(" again.");
    Prompter::instance().show(text, Prompter::Icon::Critical);
    m_app.end();
}

void frmMain::warnBarred(const QStringList &barred)
{
    QString list;
    QStringList notes;
    QList<Remedy> remedies;
    const QString home = ProgramFolder::path();
    for (const QString &path : barred) {
        // Judged where a link leads: that is what may not be written.
        const QString reached = Remedy::reached(path);
        const QString owner = FileOwner::ownerName(reached);
        list += WriteRefusal::place(path) +
                (FileOwner::isOwn(reached) || owner.isEmpty()
                     ? QString()
                     : QStringLiteral(" (belongs to the user \"") + owner + QStringLiteral("\")")) +
                QLatin1Char('\n');
        remedies << Remedy::of(path, home, R_OK | W_OK);
        if (!remedies.constLast().note().isEmpty()) notes << remedies.constLast().note();
    }
    QString text =
        programTitle() + QStringLiteral(" may not use these of its folders and files:\n\n") + list +
        (notes.isEmpty() ? QString() : QLatin1Char('\n') + notes.join(QLatin1Char(' ')) + QLatin1Char('\n')) +
        QStringLiteral("\nWhat goes there cannot be saved until you may write there again.");
    if (const QStringList commands = Remedy::together(remedies); !commands.isEmpty())
        text += QStringLiteral(" To use them again, close ") + programTitle() +
                QStringLiteral(" and run\n\n") + commands.join(QLatin1Char('\n'));
    text +=
        QStringLiteral("\n\nUntil then ") + programTitle() + QStringLiteral(" goes on with what it may use.");
    Prompter::instance().show(text, Prompter::Icon::Exclamation);
}

void frmMain::warnDataFileKept(const QString &what, const QString &copy, const QString &next)
{
    Prompter::instance().show(what + QStringLiteral("\n\n") + QDir::toNativeSeparators(copy) +
                                  QStringLiteral("\n\n") + programTitle() + next +
                                  QStringLiteral(" You can load a backup to restore your data."),
                              Prompter::Icon::Critical);
}

void frmMain::ImageOnline_Click()
{
    frmWelcomeToOrvanta *online = m_app.online();
    if (!online->isVisible()) online->show();
}

void frmMain::showOnlineForCheck()
{
    // With no update address the window would only say so: it waits for its icon instead.
    if (WebAddresses::updateAddressSet()) ImageOnline_Click();
}

int frmMain::NameOfPC(QString &MachineName) const
{
    MachineName = QString(16, QLatin1Char(' '));
    const QString name = QSysInfo::machineHostName();
    if (!name.isEmpty()) MachineName = name;
    return 0;
}
