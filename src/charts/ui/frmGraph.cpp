#include "charts/ui/frmGraph.h"

#include "platform/Prompter.h"
#include "reports/ui/frmReports.h"
#include "shell/ui/Artwork.h"
#include "shell/ui/HelpAccess.h"
#include "shell/ui/IconLabel.h"
#include "shell/ui/IconStrip.h"
#include "shell/ui/LinkLabel.h"
#include "shell/ui/Penvara.h"
#include "shell/ui/Twips.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QPainter>

frmGraph::frmGraph(Penvara &app) : QWidget(nullptr, Qt::Window), m_app(app)
{
    setObjectName(QStringLiteral("frmGraph"));
    setWindowTitle(QStringLiteral("Penvara Charts"));
    resize(twips::px(8775), twips::px(7215));
    m_strip = new IconStrip(this, IconStrip::NoOption);

    closefilter =
        new LinkLabel(QStringLiteral("closefilter"), QStringLiteral("X"), LinkLabel::Hover::Bold, this);
    closefilter->setToolTip(QStringLiteral("Close Chart Reports"));
    closefilter->setStyleSheet(QStringLiteral("color: #ff0000;"));
    closefilter->setAlignment(Qt::AlignCenter);
    closefilter->setGeometry(twips::rect(8400, 0, 255, 255));
    closefilter->hide();

    connect(closefilter, &LinkLabel::clicked, this, &frmGraph::closefilter_Click);
    connect(m_strip->HelpImage, &IconLabel::clicked, this, &frmGraph::HelpImage_Click);
    connect(m_strip->GPassword, &IconLabel::clicked, this, &frmGraph::GPassword_Click);
    connect(m_strip->Setup, &IconLabel::clicked, this, &frmGraph::Setup_Click);
    connect(m_strip->Transactions, &IconLabel::clicked, this, &frmGraph::Transactions_Click);
    connect(m_strip->Reports, &IconLabel::clicked, this, &frmGraph::Reports_Click);
    connect(m_strip->Database, &IconLabel::clicked, this, &frmGraph::Database_Click);
}

void frmGraph::closefilter_Click()
{
    closefilter->hide();
    close();
    m_app.reports()->show();
}

void frmGraph::HelpImage_Click()
{
    HelpAccess::openHelpTopic(this, QStringLiteral("ChartReports.htm"));
}

void frmGraph::GPassword_Click()
{
    m_app.showSetPasswordOver();
}

void frmGraph::Setup_Click()
{
    closefilter_Click();
    m_app.reports()->zovesetup();
}

void frmGraph::Transactions_Click()
{
    closefilter_Click();
    m_app.reports()->zovetransactions();
}

void frmGraph::Reports_Click()
{
    closefilter_Click();
}

void frmGraph::Database_Click()
{
    closefilter_Click();
    m_app.reports()->zovedatabase();
}

bool frmGraph::Form_Unload()
{
    if (QClipboard *clipboard = QGuiApplication::clipboard()) clipboard->clear();
    if (closefilter->isHidden()) return true;
    if (m_app.askExit()) return false;
    m_app.reports()->show();
    return false;
}

void frmGraph::closeEvent(QCloseEvent *event)
{
    if (Form_Unload())
        event->accept();
    else
        event->ignore();
}

void frmGraph::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Artwork::paintBackground(p, rect());
}

void frmGraph::showEvent(QShowEvent *event)
{
    if (!m_placed) {
        m_placed = true;
        Penvara::centre(this);
    }
    QWidget::showEvent(event);
}
