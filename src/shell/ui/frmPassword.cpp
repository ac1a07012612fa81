/*
 * Asks for the password in two ways. startupShow puts the window up without waiting, and Open
 * (lblSaveSetup_Click, also reached by Enter) checks the typed text against the stored hash and
 * then shows the main window. ShowForm instead runs a nested event loop until the window hides or
 * the program ends, and returns m_accepted. accept() sets that flag and hides the window, and
 * hideEvent quits the loop, so hiding is how a wait ends. The same window also serves as the
 * "Please wait..." box: its picture covers the window and the box is hidden.
 */
#include "shell/ui/frmPassword.h"
#include "shell/ui/frmSetPassword.h"

#include "platform/Prompter.h"
#include "shell/PasswordHash.h"
#include "shell/ShellSettings.h"
#include "shell/ui/Artwork.h"
#include "shell/ui/Penvara.h"
#include "shell/ui/Twips.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/frmSettings.h"
#include "shell/ui/frmWelcomeToOrvanta.h"

#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

namespace {
// Paints the wait picture over the whole window.
class WaitPicture : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    // The caption is centred in the upper half only, because the rectangle loses half its height
    // at the bottom. On a 120 px tall window the text centres at 30 px.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Artwork::paint(p, rect(), Artwork::Picture::Wait);
        QFont f = font();
        f.setBold(true);
        f.setPointSize(11);
        p.setFont(f);
        p.setPen(QColor(10, 60, 110));
        p.drawText(rect().adjusted(0, 0, 0, -rect().height() / 2), Qt::AlignCenter,
                   QStringLiteral("Please wait..."));
    }
};
} // namespace

frmPassword::frmPassword(Penvara &app)
    : PasswordWindow(app, Qt::Dialog, QStringLiteral("frmPassword"), 4800, 1800)
{

    Label1 = new QLabel(QStringLiteral("Enter Password:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(twips::rect(240, 300, 1500, 300));

    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setEchoMode(QLineEdit::Password);
    Text1->setGeometry(twips::rect(1800, 260, 2200, 360));
    Text1->installEventFilter(this);

    makeLinks(QStringLiteral("Open"), twips::rect(1800, 900, 700, 300), twips::rect(3000, 900, 700, 300),
              twips::rect(4200, 180, 450, 450));

    // Sized to the window as it is built and kept hidden until dressAsWaitBox, which raises it
    // over the label and links.
    waitreportimage = new WaitPicture(this);
    waitreportimage->setObjectName(QStringLiteral("waitreportimage"));
    waitreportimage->setGeometry(rect());
    waitreportimage->hide();
    // Also starts the box's tool tip at "0".
    setFailures(0);

    // Lets a ShowForm that is waiting in its loop return when the program ends.
    connect(&app, &Penvara::programEnded, this, [this] {
        if (m_loop) m_loop->quit();
    });
}

frmPassword::~frmPassword() = default;

void frmPassword::setFailures(int count)
{
    m_failures = count;
    Text1->setToolTip(QString::number(count));
}

void frmPassword::accept()
{
    m_accepted = true;
    hide();
}

bool frmPassword::ShowForm(const QString &iPassword)
{
    // The box is emptied first, so the match below holds only for an empty password line.
    Text1->clear();
    m_expected = iPassword;
    // Already on the screen: it cannot be shown modally again.
    if (isVisible() || m_loop) return m_accepted;
    // The activation rule, applied as the window would become active.
    if (m_expected == ShellSettings::noPasswordValue() || m_expected == Text1->text()) {
        m_accepted = true;
        return m_accepted;
    }
    // The window is application-modal only while ShowForm waits; it is set back to non-modal
    // afterwards, so the start-up's show is not modal.
    setWindowModality(Qt::ApplicationModal);
    Penvara::centre(this);
    show();
    raise();
    activateWindow();
    Text1->setFocus();
    QEventLoop loop;
    m_loop = &loop;
    // The loop starts only while the window is up and the program still runs, since hideEvent and
    // programEnded are what quit it.
    if (isVisible() && !m_app.ended()) loop.exec();
    // Cleared before returning, so hideEvent and programEnded no longer reach the local loop once
    // it is gone.
    m_loop = nullptr;
    setWindowModality(Qt::NonModal);
    return m_accepted;
}

void frmPassword::startupShow()
{
    // On a first run the set-password window is up and there is no password to ask for yet. A
    // data file without a password otherwise still gets the password window, whose Open takes
    // the empty box, so that the program never runs on with no window at all.
    if (m_app.settings()->CURRENTPASSWORD->text().isEmpty() && m_app.setPasswordWindow()->isVisible()) {
        m_accepted = true;
        hide();
        return;
    }
    Text1->clear();
    Penvara::centre(this);
    show();
    raise();
    activateWindow();
    Text1->setFocus();
}

void frmPassword::lblSaveSetup_Click()
{
    // The count is tested before the password. After four wrong tries (failures is 4), the fifth
    // Open ends the program without checking anything.
    if (m_failures > 3) {
        Prompter::instance().show(QStringLiteral("Your password was incorrect several times!"));
        m_app.end();
        return;
    }
    // The stored value is a hash, so the typed text goes through PasswordHash::verify rather than
    // a direct compare.
    if (PasswordHash::verify(m_app.settings()->CURRENTPASSWORD->text(), Text1->text())) {
        Text1->clear();
        accept();
        m_app.mainWindow()->show();
        // After the main window shows, the Online window follows for the update check.
        m_app.mainWindow()->showOnlineForCheck();
        return;
    }
    Prompter::instance().show(QStringLiteral("Your password is incorrect. Please try again!"));
    Text1->clear();
    setFailures(m_failures + 1);
}

void frmPassword::lblCancelSetup_Click()
{
    // Cancel removes the layout fonts before ending the program.
    m_app.settings()->GASIFONT();
    m_app.end();
}

void frmPassword::resetToDesign()
{
    Text1->clear();
    m_expected.clear();
    setFailures(0);
}

bool frmPassword::Form_Unload()
{
    // A quiet close lets the window go. Otherwise the exit question is asked, and returning false
    // keeps the window.
    if (m_app.quietCloseWindowVisible()) {
        // Closing starts the window afresh at its next use; the accepted flag stays.
        resetToDesign();
        return true;
    }
    m_app.askExit();
    return false;
}

void frmPassword::dressAsWaitBox()
{
    setWindowTitle(QStringLiteral("Please wait..."));
    waitreportimage->show();
    waitreportimage->raise();
    Text1->hide();
}

bool frmPassword::dressedAsWaitBox() const
{
    return !waitreportimage->isHidden();
}

void frmPassword::dressBack()
{
    waitreportimage->hide();
    // The title puts 23 spaces between PASSWORD and the program title.
    setWindowTitle(QStringLiteral("PASSWORD") + QString(23, QLatin1Char(' ')) + programTitle());
    Text1->show();
}

bool frmPassword::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Text1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Escape in the box ends the program, as Cancel does but without removing the fonts.
        if (key == Qt::Key_Escape) {
            m_app.end();
            return true;
        }
        // Enter runs Open. Returning true keeps the key from reaching the line edit.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            lblSaveSetup_Click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmPassword::hideEvent(QHideEvent *event)
{
    // Any hide, whether by accept or by closing, ends a waiting ShowForm.
    if (m_loop) m_loop->quit();
    QWidget::hideEvent(event);
}
