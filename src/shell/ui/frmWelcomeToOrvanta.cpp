#include "shell/ui/frmWelcomeToOrvanta.h"

#include "platform/Prompter.h"
#include "shell/ui/Artwork.h"
#include "shell/ui/Penvara.h"
#include "shell/ui/Twips.h"

#include <QLabel>
#include <QPainter>

frmWelcomeToOrvanta::frmWelcomeToOrvanta(Penvara &app) : QWidget(nullptr, Qt::Window), m_app(app)
{
    setObjectName(QStringLiteral("frmWelcomeToOrvanta"));
    setWindowTitle(QStringLiteral("Orvanta"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    resize(twips::px(10740), twips::px(7935));

    ImageVerifyVersion = new QLabel(this);
    ImageVerifyVersion->setObjectName(QStringLiteral("ImageVerifyVersion"));
    ImageVerifyVersion->setGeometry(twips::rect(600, 720, 9000, 6570));
    ImageVerifyVersion->setAlignment(Qt::AlignCenter);
    ImageVerifyVersion->setStyleSheet(QStringLiteral("color: white;"));
    QFont f = ImageVerifyVersion->font();
    f.setPointSize(14);
    f.setBold(true);
    ImageVerifyVersion->setFont(f);
    ImageVerifyVersion->setText(QStringLiteral("Verifying your version of ") + programTitle() +
                                QStringLiteral("..."));

    IsInternetON = new QLabel(QStringLiteral("DONT KNOW"), this);
    IsInternetON->setObjectName(QStringLiteral("IsInternetON"));
    IsInternetON->hide();
    ImaLiNovaVerzija = new QLabel(QStringLiteral("UNKNOWN"), this);
    ImaLiNovaVerzija->setObjectName(QStringLiteral("ImaLiNovaVerzija"));
    ImaLiNovaVerzija->hide();
}

void frmWelcomeToOrvanta::Form_Load()
{
    m_app.CreateAppFolders();
}

void frmWelcomeToOrvanta::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 0, 255));
    Artwork::paint(p, QRectF(width() / 2.0 - 60, 40, 120, 120), Artwork::Picture::OnlineNotSelected);
}

void frmWelcomeToOrvanta::showEvent(QShowEvent *event)
{
    if (!m_placed) {
        m_placed = true;
        Penvara::centre(this);
    }
    QWidget::showEvent(event);
}
