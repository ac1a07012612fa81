#include "records/ui/frmIncome.h"

#include "grid/List.h"
#include "records/ui/frmTransactions.h"
#include "shell/DataGridLayout.h"
#include "shell/ui/LinkLabel.h"
#include "shell/ui/Penvara.h"
#include "shell/ui/Twips.h"

#include <QFrame>
#include <QLabel>

frmIncome::frmIncome(Penvara &app)
    : ChromeWindow(app, Place::Setup, QStringLiteral("frmIncome"), QStringLiteral("Penvara Setup"))
{
    frmkeyboard = new QFrame(this);
    frmkeyboard->setObjectName(QStringLiteral("frmkeyboard"));
    frmkeyboard->setGeometry(twips::rect(1200, 600, 7200, 4400));
    frmkeyboard->hide();
    const struct
    {
        LinkLabel **slot;
        const char *name;
        const char *caption;
        int top;
    } links[] = {{&English1, "English1", "English (US)", 600},
                 {&Russian1, "Russian1", "Russian 1", 1000},
                 {&Russian2, "Russian2", "Russian 2", 1400}};
    for (const auto &l : links) {
        auto *link = new LinkLabel(QString::fromLatin1(l.name), QString::fromLatin1(l.caption),
                                   LinkLabel::Hover::Underline, frmkeyboard);
        link->setGeometry(twips::rect(600, l.top, 2400, 300));
        link->hide();
        registerLink(link);
        *l.slot = link;
    }

    languageframe = new QFrame(this);
    languageframe->setObjectName(QStringLiteral("languageframe"));
    languageframe->setGeometry(twips::rect(1200, 600, 7200, 4400));
    languageframe->hide();
    lblsample = new QLabel(QStringLiteral("Sample"), languageframe);
    lblsample->setObjectName(QStringLiteral("lblsample"));
    lblsample->setGeometry(twips::rect(600, 600, 3000, 600));
}

QString frmIncome::helpTopic() const
{
    if (frmkeyboard->isVisible()) return QStringLiteral("KeyboardLayout.htm");
    if (languageframe->isVisible()) return QStringLiteral("AvailableFonts.htm");
    if (adjustPanelShown()) return QStringLiteral("AdjustBalance.htm");
    return QStringLiteral("Setup.htm");
}

void frmIncome::showLayoutLinks(const QStringList &links)
{
    for (LinkLabel *link : {English1, Russian1, Russian2}) {
        if (links.contains(link->objectName())) link->show();
    }
}

void frmIncome::LOADFONTS()
{
    const List &grid = m_app.dataGrid();
    const QString name = grid.GetItem(DataGridLayout::FontNameRow, DataGridLayout::ValueColumn);
    const QString size = grid.GetItem(DataGridLayout::FontSizeRow, DataGridLayout::ValueColumn);
    if (name.isEmpty() || size.isEmpty()) return;
    lblsample->setText(name);
    bool ok = false;
    const double points = size.toDouble(&ok);
    // A control whose font cannot be set keeps its font.
    const auto apply = [&](QWidget *window) {
        for (const char *control : {"UserName", "List1", "txtNote"}) {
            QWidget *w = window->findChild<QWidget *>(QString::fromLatin1(control));
            if (!w) continue;
            QFont f = w->font();
            f.setFamily(name);
            if (ok && points > 0) f.setPointSizeF(points);
            w->setFont(f);
        }
    };
    apply(this);
    apply(m_app.transactions());
}
