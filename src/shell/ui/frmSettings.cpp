/*
 * Builds a hidden holder of shared state: the data grid, the stored password hash, the Online
 * icons and the search controls. The grid reads its search from m_search, which the text box and
 * the Exact Match box update as they change. The grid's active column is mirrored into a label.
 * Construction ends by running the spreadsheet probe.
 */
#include "shell/ui/frmSettings.h"

#include "grid/List.h"
#include "shell/LayoutFonts.h"
#include "shell/SpreadsheetProbe.h"
#include "shell/ui/Artwork.h"
#include "shell/ui/IconLabel.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace {
QLabel *label(QWidget *parent, const char *name, const char *caption)
{
    auto *l = new QLabel(QString::fromLatin1(caption), parent);
    l->setObjectName(QString::fromLatin1(name));
    // Plain text, so a caption is never read as markup.
    l->setTextFormat(Qt::PlainText);
    return l;
}
} // namespace

frmSettings::frmSettings(Penvara &) : QWidget(nullptr, Qt::Window)
{
    setObjectName(QStringLiteral("frmSettings"));
    setWindowTitle(QStringLiteral("Settings"));

    List1 = new List(this);
    List1->setObjectName(QStringLiteral("List1"));
    // The grid keeps a pointer to m_search, so it sees later edits without any copying.
    List1->setSearchParameters(&m_search);

    CURRENTPASSWORD = label(this, "CURRENTPASSWORD", "");
    ImageOnlineSelected =
        new IconLabel(QStringLiteral("ImageOnlineSelected"), QStringLiteral("Online"), this);
    ImageOnlineSelected->setIcon(Artwork::icon(Artwork::Picture::OnlineSelected));
    ImageOnlineSelected->hide();
    ImageOnlineNotSelected =
        new IconLabel(QStringLiteral("ImageOnlineNotSelected"), QStringLiteral("Online"), this);
    ImageOnlineNotSelected->setIcon(Artwork::icon(Artwork::Picture::OnlineNotSelected));
    ImageOnlineNotSelected->hide();

    txttoFind = new QLineEdit(this);
    txttoFind->setObjectName(QStringLiteral("txttoFind"));
    ExactMatch = new QCheckBox(QStringLiteral("Exact Match"), this);
    ExactMatch->setObjectName(QStringLiteral("ExactMatch"));
    lblFindFromColumn = label(this, "lblFindFromColumn", "1");
    lblFindToColumn = label(this, "lblFindToColumn", "");
    ActiveColumn = label(this, "ActiveColumn", "1");
    lblEXCELSTATUS = label(this, "lblEXCELSTATUS", "NERADI");
    lblEXCELSTATUS->hide();

    // The column range starts from the labels' captions, "1" and empty.
    m_search.fromColumn = lblFindFromColumn->text();
    m_search.toColumn = lblFindToColumn->text();
    connect(txttoFind, &QLineEdit::textChanged, this, [this](const QString &t) { m_search.text = t; });
    connect(ExactMatch, &QCheckBox::toggled, this, [this](bool on) { m_search.exactMatch = on; });
    // Each change of the grid's active column becomes the ActiveColumn caption.
    connect(List1, &List::activeColumnChanged, ActiveColumn, &QLabel::setText);

    // The probe runs during construction, so the flag is set before any other window can ask for
    // it.
    Form_Load();
}

frmSettings::~frmSettings() = default;

void frmSettings::Form_Load()
{
    setSpreadsheetAvailable(SpreadsheetProbe::run());
}

void frmSettings::setSpreadsheetAvailable(bool available)
{
    m_spreadsheetAvailable = available;
    // The caption only mirrors the flag; spreadsheetAvailable reads the field, not the label.
    lblEXCELSTATUS->setText(available ? QStringLiteral("RADI") : QStringLiteral("NERADI"));
}

void frmSettings::GASIFONT()
{
    // Fonts are removed from LayoutFonts, not from this window.
    LayoutFonts::removeAll();
}

void frmSettings::syncSearchLabels()
{
    lblFindFromColumn->setText(m_search.fromColumn);
    lblFindToColumn->setText(m_search.toColumn);
}
