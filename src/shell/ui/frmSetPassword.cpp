/*
 * Sets a new password. The two boxes must match and must not be empty; the typed text is then
 * hashed, the hash is put in the data grid's password row and the grid is saved under its name.
 * m_saved is what ShowForm reports, so it is raised just before the save and restored if the save
 * fails. Only after a successful write does the main window show and the settings' CURRENTPASSWORD
 * take the new hash.
 */
#include "shell/ui/frmSetPassword.h"

#include "grid/List.h"
#include "platform/Prompter.h"
#include "shell/DataFileWriter.h"
#include "shell/DataGridLayout.h"
#include "shell/PasswordHash.h"
#include "shell/ui/Penvara.h"
#include "shell/ui/StackedCaption.h"
#include "shell/ui/Twips.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/frmSettings.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {
QLineEdit *passwordBox(QWidget *parent, const char *name, QRect place)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEchoMode(QLineEdit::Password);
    // At most 15 characters, so a longer pasted text is cut to its first 15.
    box->setMaxLength(15);
    box->setGeometry(place);
    return box;
}
} // namespace

frmSetPassword::frmSetPassword(Penvara &app)
    : PasswordWindow(app, Qt::Window, QStringLiteral("frmSetPassword"), 5400, 2400)
{

    // One caption that wraps into a line beside each box.
    Label1 = new StackedCaption(QStringLiteral("Enter Password :") + QString(52, QLatin1Char(' ')) +
                                    QStringLiteral("Verify Password:"),
                                {0, twips::px(540)}, twips::px(360), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setGeometry(twips::rect(240, 300, 1600, 900));
    Text1 = passwordBox(this, "Text1", twips::rect(1900, 300, 2400, 360));
    Text2 = passwordBox(this, "Text2", twips::rect(1900, 840, 2400, 360));
    Text1->installEventFilter(this);
    Text2->installEventFilter(this);

    makeLinks(QStringLiteral("Save"), twips::rect(1900, 1500, 700, 300), twips::rect(3300, 1500, 700, 300),
              twips::rect(4560, 240, 600, 600));
}

frmSetPassword::~frmSetPassword() = default;

bool frmSetPassword::ShowForm()
{
    Text1->clear();
    Text2->clear();
    password.clear();
    return m_saved;
}

void frmSetPassword::lblSaveSetup_Click()
{
    Prompter &prompter = Prompter::instance();
    // Mismatch is tested first, so two empty boxes pass it and reach the empty-password message.
    if (Text1->text() != Text2->text()) {
        prompter.show(QStringLiteral("The passwords are not the same. Please try again!"));
        Text1->setFocus();
        Text1->selectAll();
        return;
    }
    if (Text1->text().isEmpty()) {
        prompter.show(QStringLiteral("You must set up a password"));
        Text1->setFocus();
        return;
    }

    const QString typed = Text1->text();
    const std::optional<QString> hash = PasswordHash::hash(typed);
    List &grid = m_app.dataGrid();
    // The row's old value is kept so that a failed save can put it back.
    const QString before = grid.GetItem(DataGridLayout::PasswordRow, DataGridLayout::ValueColumn);
    const bool savedBefore = m_saved;
    bool written = false;
    // With no hash the grid is neither changed nor written, and the failure branch below runs.
    if (hash) {
        grid.ChangeItem(DataGridLayout::PasswordRow, DataGridLayout::ValueColumn, *hash);
        // The grid asks ShowForm before it writes under a name: this save is allowed.
        m_saved = true;
        written = DataFileWriter::saveAs(grid);
    }
    if (!written) {
        // The data file still holds the old password: so must the grid and the window.
        m_saved = savedBefore;
        // The grid is put back only when it was changed. The boxes keep the typed text so the user
        // can press Save again.
        if (hash) grid.ChangeItem(DataGridLayout::PasswordRow, DataGridLayout::ValueColumn, before);
        Text1->setText(typed);
        Text2->setText(typed);
        // A password that could not be made into its hash was never written.
        const QString text = !hash ? QStringLiteral("The password could not be saved to the data file.")
                             : DataFileWriter::lastFailure() == DataFileWriter::Failure::ChangedElsewhere
                                 ? DataFileWriter::changedElsewhereText()
                                 : DataFileWriter::unwritableText(
                                       QStringLiteral("The password could not be saved to the data file:"));
        prompter.show(text, Prompter::Icon::Critical);
        return;
    }
    // Main window first, then the settings' hash, then the window hides. CURRENTPASSWORD becomes
    // non-empty only here, and that is what Form_Unload and the password window's start-up test
    // read.
    m_app.mainWindow()->show();
    m_app.settings()->CURRENTPASSWORD->setText(*hash);
    password = Text1->text();
    hide();
}

void frmSetPassword::lblCancelSetup_Click()
{
    close();
}

bool frmSetPassword::Form_Unload()
{
    // With no hash stored yet, closing ends the program, and false is returned so the window
    // stays.
    if (m_app.settings()->CURRENTPASSWORD->text().isEmpty()) {
        Prompter::instance().show(QStringLiteral(" You must set a password before working with ") +
                                  programTitle());
        m_app.end();
        return false;
    }
    // A closed window starts with empty boxes at its next use.
    Text1->clear();
    Text2->clear();
    return true;
}

bool frmSetPassword::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter in the first box moves to the second rather than saving; only Enter in the
            // second box runs Save.
            if (watched == Text1) {
                Text2->setFocus();
                return true;
            }
            if (watched == Text2) {
                lblSaveSetup_Click();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmSetPassword::showEvent(QShowEvent *event)
{
    // Centred only the first time it shows; later shows keep the place it was left in.
    m_place.centreOnFirstShow(this);
    QWidget::showEvent(event);
}
