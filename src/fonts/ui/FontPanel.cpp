/*
 * Builds the setup window's font panel and keeps its family list, size box, sample label and size
 * label in step. Picking a family redraws the sample at the list's own size and copies the size
 * the font system reports into the size label. Picking a size in the box changes only the sample's
 * size. checkSize then flags any size that is no number or is above 9. "Set" refuses such sizes;
 * otherwise it stores the selected family and the size label's text in the data grid and signals
 * the window to apply what the rows hold.
 */
#include "fonts/ui/FontPanel.h"

#include "fonts/UserFont.h"
#include "grid/ui/PictureBox.h"
#include "platform/Prompter.h"
#include "shell/DataFileWriter.h"
#include "shell/ui/Artwork.h"
#include "shell/ui/CaptionFit.h"
#include "shell/ui/LinkLabel.h"
#include "shell/ui/Twips.h"

#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace {
// The list's own size: a preview starts at it, whatever the desktop's default font is.
constexpr double ListFontSize = 8;
const QColor Red(255, 0, 0);
const QColor Green(0, 128, 0);
const QColor Blue(0, 0, 255);
const QColor DarkGreen(0, 64, 0);

// Changes one palette colour role. The default WindowText colours a label's caption, while the
// size box passes Text for its edit field.
void setTextColor(QWidget *w, const QColor &color, QPalette::ColorRole role = QPalette::WindowText)
{
    QPalette p = w->palette();
    p.setColor(role, color);
    w->setPalette(p);
}
} // namespace

// The plain-text format keeps a caption such as a font name from being read as markup.
QLabel *FontPanel::makeLabel(const char *name, const QString &caption, QWidget *parent, const QRect &place)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(place);
    return label;
}

// Both panels are placed on the same rectangle, so they cover the same area of the window. Mouse
// tracking lets pointer moves over the bare panel reach the event filter without a button held.
void FontPanel::dressPanel(QFrame &panel, const QString &name)
{
    panel.setObjectName(name);
    panel.setGeometry(twips::rect(2640, 360, 4335, 4455));
    panel.setAutoFillBackground(true);
    QPalette back = panel.palette();
    back.setColor(QPalette::Window, QColor(0, 255, 255));
    panel.setPalette(back);
    panel.setMouseTracking(true);
}

FontPanel::FontPanel(List &dataGrid, QWidget *parent) : QFrame(parent), m_grid(dataGrid)
{
    dressPanel(*this, QStringLiteral("languageframe"));

    // Bottom first: the controls are made in the reverse of their stacking order.
    Image1 = makeLabel("Image1", QString(), this, twips::rect(0, 0, 4470, 4620));
    // A raised frame drawn behind the Set and Close links, which lie inside its area.
    Image5 = makeLabel("Image5", QString(), this, twips::rect(2640, 3600, 1440, 660));
    Image5->setFrameShape(QFrame::Panel);
    Image5->setFrameShadow(QFrame::Raised);
    SetLanguage = new LinkLabel(QStringLiteral("SetLanguage"), QStringLiteral("Set"),
                                LinkLabel::Hover::Underline, this);
    SetLanguage->setGeometry(twips::rect(2640, 3840, 615, 255));
    SetLanguage->setToolTip(QStringLiteral("Set Selected Fonts"));
    closelanguage = new LinkLabel(QStringLiteral("closelanguage"), QStringLiteral("Close"),
                                  LinkLabel::Hover::Underline, this);
    closelanguage->setGeometry(twips::rect(3480, 3840, 495, 255));
    closelanguage->setToolTip(QStringLiteral("Close Fonts Option"));
    for (LinkLabel *link : {SetLanguage, closelanguage})
        link->setAlignment(Qt::AlignCenter);
    setTextColor(SetLanguage, Green);
    setTextColor(closelanguage, Red);
    Label5 = makeLabel("Label5", QStringLiteral("SELECT  FONTS"), this, twips::rect(1200, 120, 1815, 375));
    Label5->setAlignment(Qt::AlignCenter);
    setTextColor(Label5, DarkGreen);
    Image6 = makeLabel("Image6", QString(), this, twips::rect(120, 120, 720, 720));
    // The icon is drawn at 720 twips, the label's own square.
    Image6->setPixmap(Artwork::icon(Artwork::Picture::Setup).pixmap(twips::px(720)));
    lblsample = makeLabel("lblsample", QStringLiteral("Sample"), this, twips::rect(240, 3240, 3855, 375));
    lblsample->setToolTip(QStringLiteral("Selected Font Name"));
    // Until a font is chosen the sample is drawn in the face of the grids' cells. Opening the panel
    // chooses the sample's face in the list, and the grids' cell editors take the name chosen:
    // the desktop's default face would make them wider than the cells they lie over.
    QFont sampleFont = lblsample->font();
    // Only the family is replaced, by the one PictureBox::arial gives at this size; the label
    // keeps its point size.
    sampleFont.setFamilies(PictureBox::arial(sampleFont.pointSizeF()).families());
    lblsample->setFont(sampleFont);
    lblSize = makeLabel("lblSize", QStringLiteral("Size"), this, twips::rect(240, 3720, 1095, 255));
    lblSize->setToolTip(QStringLiteral("Selected Font Size"));
    setTextColor(lblSize, Qt::black);
    Label7 = makeLabel("Label7", QStringLiteral("Select font and available size:"), this,
                       twips::rect(240, 960, 2295, 255));
    setTextColor(Label7, DarkGreen);
    captionfit::shrinkToFit(Label7);
    sizeerror = makeLabel("sizeerror", QStringLiteral("Font size is to large!"), this,
                          twips::rect(240, 3960, 1455, 255));
    sizeerror->setToolTip(QStringLiteral(" Max Font Size in Penvara forms  is 9"));
    setTextColor(sizeerror, Red);
    // Hidden until checkSize finds a size that is no number or is above the limit.
    sizeerror->hide();

    FontsList = new QListWidget(this);
    FontsList->setObjectName(QStringLiteral("FontsList"));
    FontsList->setGeometry(twips::rect(240, 1200, 3735, 1815));
    FontsList->setSelectionMode(QAbstractItemView::SingleSelection);
    QFont listFont = FontsList->font();
    // Fixed at ListFontSize, so that FontsList_Click starts every preview at 8 points.
    listFont.setPointSizeF(ListFontSize);
    FontsList->setFont(listFont);
    QPalette listColors = FontsList->palette();
    listColors.setColor(QPalette::Base, QColor(192, 255, 255));
    listColors.setColor(QPalette::Text, Blue);
    FontsList->setPalette(listColors);

    cmbFontSize = new QComboBox(this);
    cmbFontSize->setObjectName(QStringLiteral("cmbFontSize"));
    // The box is editable, but NoInsert keeps typed text out of the entries, and
    // cmbFontSize_Change resets what is typed.
    cmbFontSize->setEditable(true);
    cmbFontSize->setInsertPolicy(QComboBox::NoInsert);
    cmbFontSize->addItems({QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
                           QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"),
                           QStringLiteral("9")});
    // Starts at 8, the same size a preview starts at; no entry is activated by this.
    cmbFontSize->setEditText(QStringLiteral("8"));
    cmbFontSize->setGeometry(twips::rect(3240, 840, 735, 300));
    QFont boxFont(QStringLiteral("Arial"));
    boxFont.setPointSizeF(6.75);
    cmbFontSize->setFont(boxFont);
    setTextColor(cmbFontSize, Blue, QPalette::Text);

    // Only a selected entry counts: the list makes an entry current on getting the focus.
    connect(FontsList, &QListWidget::itemSelectionChanged, this, &FontPanel::FontsList_Click);
    // activated fires on each user pick, even of the entry that is already current, so the sample
    // size follows every choice.
    connect(cmbFontSize, &QComboBox::activated, this, &FontPanel::cmbFontSize_Click);
    // Typing only; choosing an entry is no edit.
    connect(cmbFontSize->lineEdit(), &QLineEdit::textEdited, this, &FontPanel::cmbFontSize_Change);
    connect(SetLanguage, &LinkLabel::clicked, this, &FontPanel::SetLanguage_Click);
    // Close is only passed on to the window through the signal; the panel does not hide itself.
    connect(closelanguage, &LinkLabel::clicked, this, &FontPanel::closeRequested);
    // The full-size background and the raised frame cover the panel, so their mouse moves are
    // filtered here as well as the panel's own.
    for (QLabel *background : {Image1, Image5}) {
        background->setMouseTracking(true);
        background->installEventFilter(this);
    }
    installEventFilter(this);
    hide();
}

// The caption and the cell editors' font change together. editorFont may be empty while the
// caption still names a font.
void FontPanel::setSampleCaption(const QString &caption, const QString &editorFont)
{
    lblsample->setText(caption);
    emit editorFontChanged(editorFont);
}

QString FontPanel::reportedSize() const
{
    // QFontInfo gives the size the font system actually matched, which can differ from the size
    // that was asked for.
    return UserFont::sizeText(QFontInfo(lblsample->font()).pointSizeF());
}

QString FontPanel::sampleFamily() const
{
    return lblsample->font().family();
}

void FontPanel::setSampleSize(double points)
{
    QFont font = lblsample->font();
    font.setPointSizeF(points);
    lblsample->setFont(font);
}

// Only bold, strike-out and underline are cleared; the family and the size stay.
void FontPanel::plainSample()
{
    QFont font = lblsample->font();
    font.setBold(false);
    font.setStrikeOut(false);
    font.setUnderline(false);
    lblsample->setFont(font);
}

void FontPanel::fillFontList(const QString &select, const std::function<void(const QString &)> &each)
{
    // Families are added in the font database's order. With an empty select, no row is made
    // current.
    FontsList->clear();
    const QStringList families = QFontDatabase::families();
    for (const QString &name : families) {
        FontsList->addItem(name);
        if (each) each(name);
        // In single selection, making the row current also selects it, which fires
        // itemSelectionChanged and so FontsList_Click.
        if (!select.isEmpty() && name == select) FontsList->setCurrentRow(FontsList->count() - 1);
    }
}

bool FontPanel::selectFont(const QString &name)
{
    // The match is exact and case-sensitive, so a stored name that differs only in case is not
    // found.
    const QList<QListWidgetItem *> found =
        FontsList->findItems(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found.isEmpty()) {
        // The selection is cleared so that selectedFont() returns empty, not an earlier family.
        FontsList->clearSelection();
        return false;
    }
    // Making the item current selects it, which runs FontsList_Click when the selection changes.
    FontsList->setCurrentItem(found.first());
    return true;
}

QString FontPanel::selectedFont() const
{
    const QList<QListWidgetItem *> selected = FontsList->selectedItems();
    // Single selection leaves at most one selected item.
    return selected.isEmpty() ? QString() : selected.first()->text();
}

void FontPanel::FontsList_Click()
{
    const QString name = selectedFont();
    // Clearing the selection fires the signal too; with nothing selected, the sample is left as it
    // is.
    if (name.isEmpty()) return;
    QFont font = lblsample->font();
    font.setFamilies({name});
    // Each pick resets the sample to the list's 8 points, so an earlier size-box choice is
    // dropped.
    font.setPointSizeF(FontsList->font().pointSizeF());
    lblsample->setFont(font);
    setSampleCaption(name, name);
    lblSize->setText(reportedSize());
    plainSample();
    checkSize();
}

void FontPanel::checkSize()
{
    const std::optional<double> size = UserFont::points(lblSize->text());
    const bool tooLarge = !size || *size > UserFont::LargestSize;
    sizeerror->setVisible(tooLarge);
    // For example, "9" is accepted and "9.5" is flagged. A flagged size turns the label red; an
    // accepted one gets the panel's ButtonText colour.
    setTextColor(lblSize, tooLarge ? Red : palette().color(QPalette::ButtonText));
}

void FontPanel::cmbFontSize_Click()
{
    // Text that is no number leaves the sample's size unchanged, but the size label is still
    // refreshed from the font and checked.
    if (const std::optional<double> size = UserFont::points(cmbFontSize->currentText())) setSampleSize(*size);
    lblsample->update();
    lblSize->setText(reportedSize());
    checkSize();
}

void FontPanel::cmbFontSize_Change()
{
    // The frame's caption is the one text the box takes; anything typed puts the design size back.
    if (cmbFontSize->currentText() != QLatin1String("Size")) {
        cmbFontSize->setEditText(QStringLiteral("8"));
        return;
    }
    // Only the exact text "Size" gets here, so the size label is refreshed from the sample's font
    // instead of from the box.
    lblSize->setText(reportedSize());
    checkSize();
}

void FontPanel::SetLanguage_Click()
{
    // What gets stored is the size label, not the box, which lets the keyboard panel write the
    // label directly before calling this.
    const std::optional<double> size = UserFont::points(lblSize->text());
    if (!size || *size > UserFont::LargestSize) {
        Prompter::instance().show(QStringLiteral("This Font size is too large for Penvara forms. Please "
                                                 "select a Font Size smaller than 9"),
                                  Prompter::Icon::Critical);
        return;
    }
    plainSample();
    setSampleSize(*size);
    // When nothing is selected in the list, the name stored is empty.
    const bool saved = UserFont::store(m_grid, UserFont{selectedFont(), lblSize->text()});
    // What is applied is what the rows hold, the old font when the save was taken back.
    emit applyUserFont();
    // The error is shown after the apply, so the window already shows the font the rows hold.
    if (!saved) Prompter::instance().show(DataFileWriter::saveFailedText(), Prompter::Icon::Critical);
}

std::optional<DisplayFont> FontPanel::showStoredFont()
{
    // The list is refilled with no selection; the stored family is selected afterwards through
    // selectFont.
    fillFontList(QString());
    const UserFont stored = UserFont::stored(m_grid);
    // If either row is empty, there is no user font, and the list stays unselected.
    if (!stored.isSet()) return std::nullopt;
    selectFont(stored.name);
    // Written after selectFont, whose font choice put the reported size in the label, so the
    // stored text wins even when it is no number.
    lblSize->setText(stored.size);
    if (const std::optional<double> size = UserFont::points(stored.size)) setSampleSize(*size);
    // The family comes from the list's selection, so it is empty when selectFont found no entry,
    // and installed() is then false.
    const DisplayFont font{selectedFont(), stored.size};
    if (font.installed())
        setSampleCaption(font.family, font.family);
    else
        // The name stays in sight so that the user sees which font went missing; the cell
        // editors keep their own font.
        setSampleCaption(stored.name + QStringLiteral(" (not installed)"), QString());
    return font;
}

bool FontPanel::eventFilter(QObject *watched, QEvent *event)
{
    // A move over the panel or over either background means the pointer is off both links, so both
    // lose their hover underline.
    if (event->type() == QEvent::MouseMove && (watched == this || watched == Image1 || watched == Image5)) {
        for (LinkLabel *link : {SetLanguage, closelanguage})
            link->setHovered(false);
        // Handled here, as the keyboard-layout panel's backgrounds handle theirs.
        return true;
    }
    return QFrame::eventFilter(watched, event);
}
