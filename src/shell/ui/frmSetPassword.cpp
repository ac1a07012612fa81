#include "shell/ui/frmSetPassword.h"

#include "grid/List.h"
#include "platform/Prompter.h"
#include "shell/DataFileWriter.h"
#include "shell/DataGridLayout.h"
#include "shell/PasswordHash.h"
#include "shell/ui/Artwork.h"
#include "shell/ui/HelpAccess.h"
#include "shell/ui/IconLabel.h"
#include "shell/ui/LinkLabel.h"
#include "shell/ui/Penvara.h"
#include "shell/ui/StackedCaption.h"
#include "shell/ui/Twips.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/frmPassword.h"
#include "shell/ui/frmSettings.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

namespace {
QLineEdit *passwordBox(QWidget *parent, const char *name, QRect place)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEchoMode(QLineEdit::Password);
    box->setMaxLength(15);
    box->setGeometry(place);
    return box;
}
} // namespace

frmSetPassword::frmSetPassword(Penvara &app) : QWidget(nullptr, Qt::Window), m_app(app)
{
    setObjectName(QStringLiteral("frmSetPassword"));
    setWindowTitle(frmPassword::designCaption());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(twips::px(5400), twips::px(2400));
    setMouseTracking(true);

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

    lblSaveSetup =
        new LinkLabel(QStringLiteral("lblSaveSetup"), QStringLiteral("Save"), LinkLabel::Hover::Bold, this);
    lblSaveSetup->setStyleSheet(QStringLiteral("color: #008000;"));
    lblSaveSetup->setGeometry(twips::rect(1900, 1500, 700, 300));
    lblCancelSetup = new LinkLabel(QStringLiteral("lblCancelSetup"), QStringLiteral("Close"),
                                   LinkLabel::Hover::Bold, this);
    lblCancelSetup->setStyleSheet(QStringLiteral("color: #ff0000;"));
    lblCancelSetup->setGeometry(twips::rect(3300, 1500, 700, 300));
    HelpImage = new IconLabel(QStringLiteral("HelpImage"), QStringLiteral("Help"), this);
    HelpImage->setIcon(Artwork::icon(Artwork::Picture::Help));
    HelpImage->setGeometry(twips::rect(4560, 240, 600, 600));

    connect(lblSaveSetup, &LinkLabel::clicked, this, &frmSetPassword::lblSaveSetup_Click);
    connect(lblCancelSetup, &LinkLabel::clicked, this, &frmSetPassword::lblCancelSetup_Click);
    connect(HelpImage, &IconLabel::clicked, this, &frmSetPassword::HelpImage_Click);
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
    const QString before = grid.GetItem(DataGridLayout::PasswordRow, DataGridLayout::ValueColumn);
    const bool savedBefore = m_saved;
    bool written = false;
    if (hash) {
        grid.ChangeItem(DataGridLayout::PasswordRow, DataGridLayout::ValueColumn, *hash);
        // The grid asks ShowForm before it writes under a name: this save is allowed.
        m_saved = true;
        written = DataFileWriter::saveAs(grid);
    }
    if (!written) {
        // The data file still holds the old password: so must the grid and the window.
        m_saved = savedBefore;
        if (hash) grid.ChangeItem(DataGridLayout::PasswordRow, DataGridLayout::ValueColumn, before);
        Text1->setText(typed);
        Text2->setText(typed);
        prompter.show(QStringLiteral("The password could not be saved to the data file."),
                      Prompter::Icon::Critical);
        return;
    }
    m_app.mainWindow()->show();
    m_app.settings()->CURRENTPASSWORD->setText(*hash);
    password = Text1->text();
    hide();
}

void frmSetPassword::lblCancelSetup_Click()
{
    close();
}

void frmSetPassword::HelpImage_Click()
{
    HelpAccess::openHelpTopic(this, QStringLiteral("Password.htm"));
}

void frmSetPassword::Form_MouseMove()
{
    lblSaveSetup->setHovered(false);
    lblCancelSetup->setHovered(false);
}

bool frmSetPassword::Form_Unload()
{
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

void frmSetPassword::closeEvent(QCloseEvent *event)
{
    if (Form_Unload())
        event->accept();
    else
        event->ignore();
}

void frmSetPassword::mouseMoveEvent(QMouseEvent *event)
{
    Form_MouseMove();
    QWidget::mouseMoveEvent(event);
}

void frmSetPassword::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Artwork::paintBackground(p, rect());
}

void frmSetPassword::showEvent(QShowEvent *event)
{
    if (!m_placed) {
        m_placed = true;
        Penvara::centre(this);
    }
    QWidget::showEvent(event);
}
