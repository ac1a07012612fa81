/*
 * Builds the setup window's keyboard-layout panel: one link and one hidden key picture per layout,
 * a large picture of the chosen layout, and Set and Close links. Choosing a layout copies its
 * picture into the large one and keeps the layout's font family in that picture's tooltip, which
 * Set later reads as the choice. Set selects that family in the font panel, forces size 8 and runs
 * the font panel's own Set, so the layout is stored as the user font. The layout links start
 * hidden; showLinkFor and showLinks reveal them.
 */
#include "fonts/ui/KeyboardPanel.h"

#include "fonts/KeyboardLayouts.h"
#include "fonts/ui/FontPanel.h"
#include "fonts/ui/KeyboardPicture.h"
#include "platform/Prompter.h"
#include "shell/ui/LinkLabel.h"
#include "shell/ui/Twips.h"

#include <QEvent>
#include <QFontDatabase>
#include <QLabel>

#include <algorithm>
#include <array>

namespace {
constexpr double LayoutFontSize = 8;

// Each link made here underlines on hover and gets its caption colour through WindowText.
LinkLabel *makeLink(const QString &name, const QString &caption, const QColor &color, QWidget *parent,
                    const QRect &place)
{
    auto *link = new LinkLabel(name, caption, LinkLabel::Hover::Underline, parent);
    link->setGeometry(place);
    QPalette p = link->palette();
    p.setColor(QPalette::WindowText, color);
    link->setPalette(p);
    return link;
}
} // namespace

KeyboardPanel::KeyboardPanel(FontPanel &fonts, QWidget *parent) : QFrame(parent), m_fonts(fonts)
{
    FontPanel::dressPanel(*this, QStringLiteral("frmkeyboard"));

    // Bottom first: the controls are made in the reverse of their stacking order.
    Image9 = FontPanel::makeLabel("Image9", QString(), this, twips::rect(0, 0, 4470, 4620));
    // Image9 covers the whole panel as its background; Image8 is the raised frame behind Set and
    // Close.
    Image8 = FontPanel::makeLabel("Image8", QString(), this, twips::rect(2640, 3600, 1440, 660));
    Image8->setFrameShape(QFrame::Panel);
    Image8->setFrameShadow(QFrame::Raised);
    lblSELKEYSAMPLE = FontPanel::makeLabel("lblSELKEYSAMPLE", QStringLiteral("SELECT KEYBOARD LAYOUT"), this,
                                           twips::rect(600, 120, 3015, 255));
    lblSELKEYSAMPLE->setAlignment(Qt::AlignCenter);
    clsekeyboard = makeLink(QStringLiteral("clsekeyboard"), QStringLiteral("Close"), QColor(255, 0, 0), this,
                            twips::rect(3480, 3840, 495, 255));
    clsekeyboard->setToolTip(QStringLiteral("Close Language Option"));
    setkeyboard = makeLink(QStringLiteral("setkeyboard"), QStringLiteral(" Set"), QColor(0, 128, 0), this,
                           twips::rect(2640, 3840, 615, 255));
    setkeyboard->setToolTip(QStringLiteral("Set Selected Language"));
    for (LinkLabel *l : {clsekeyboard, setkeyboard})
        l->setAlignment(Qt::AlignCenter);
    imgselectedkeyboard =
        FontPanel::makeLabel("imgselectedkeyboard", QString(), this, twips::rect(120, 480, 4005, 1320));
    imgselectedkeyboard->setAlignment(Qt::AlignCenter);

    const QList<KeyboardLayouts::Layout> &layouts = KeyboardLayouts::all();
    // The arrays follow the order of KeyboardLayouts::all(), so index i names the same layout in
    // pictures, links, tops and chooseLayout.
    QLabel **pictures[] = {&imgEnglish, &imgRussian1, &imgRussian2};
    const char *pictureNames[] = {"imgEnglish", "imgRussian1", "imgRussian2"};
    LinkLabel **links[] = {&English1, &Russian1, &Russian2};
    const int tops[] = {1920, 2280, 2640};
    for (int i = 0; i < 3; ++i) {
        QLabel *p = FontPanel::makeLabel(pictureNames[i], QString(), this, QRect());
        // Each layout's picture is drawn once here and kept hidden; chooseLayout copies it into
        // the picture that is shown.
        p->setPixmap(KeyboardPicture::draw(layouts.at(i).family));
        p->hide();
        *pictures[i] = p;
        LinkLabel *l = makeLink(layouts.at(i).link, layouts.at(i).caption, QColor(0, 0, 255), this,
                                twips::rect(240, tops[i], 1095, 255));
        l->hide();
        *links[i] = l;
        // The index is captured by value, so each link chooses its own layout.
        connect(l, &LinkLabel::clicked, this, [this, i] { chooseLayout(i); });
    }
    Languagesupport = makeLink(QStringLiteral("Languagesupport"), QStringLiteral("Available Fonts"),
                               QColor(0, 0, 255), this, twips::rect(240, 3000, 1215, 255));
    // The screen font is wider than the design's: the link grows to the right to show its caption whole.
    Languagesupport->resize(std::max(Languagesupport->width(), Languagesupport->sizeHint().width()),
                            Languagesupport->height());

    connect(Languagesupport, &LinkLabel::clicked, this, &KeyboardPanel::availableFontsRequested);
    connect(setkeyboard, &LinkLabel::clicked, this, &KeyboardPanel::setkeyboard_Click);
    connect(clsekeyboard, &LinkLabel::clicked, this, &KeyboardPanel::closeRequested);
    for (QLabel *background : {Image8, Image9}) {
        background->setMouseTracking(true);
        background->installEventFilter(this);
    }
    installEventFilter(this);
    hide();
}

LinkLabel *KeyboardPanel::link(int index) const
{
    // Takes an index from 0 to 2 in layout order; std::array::at throws for any other.
    return std::array{English1, Russian1, Russian2}.at(index);
}

QLabel *KeyboardPanel::picture(int index) const
{
    return std::array{imgEnglish, imgRussian1, imgRussian2}.at(index);
}

void KeyboardPanel::showLinkFor(const QString &family)
{
    const QList<KeyboardLayouts::Layout> &layouts = KeyboardLayouts::all();
    // Shows the link of each layout whose font family equals family; an unknown family shows none.
    for (int i = 0; i < layouts.size(); ++i)
        if (layouts.at(i).family == family) link(i)->show();
}

void KeyboardPanel::showLinks(const QStringList &links)
{
    // Links are matched by object name, which is the layout's link text, for example "Russian2".
    for (LinkLabel *l : {English1, Russian1, Russian2})
        if (links.contains(l->objectName())) l->show();
}

void KeyboardPanel::clearPicture()
{
    // Blanks the picture but leaves its tooltip, which still holds the chosen family.
    imgselectedkeyboard->setPixmap(QPixmap());
}

void KeyboardPanel::English1_Click()
{
    chooseLayout(0);
}

void KeyboardPanel::Russian1_Click()
{
    chooseLayout(1);
}

void KeyboardPanel::Russian2_Click()
{
    chooseLayout(2);
}

void KeyboardPanel::chooseLayout(int index)
{
    const QString family = KeyboardLayouts::all().at(index).family;
    // The large picture shows the layout even when its font is missing; layoutMissing then clears
    // only the tooltip and hides the link.
    imgselectedkeyboard->setPixmap(picture(index)->pixmap());
    QFont font = lblSELKEYSAMPLE->font();
    font.setFamilies({family});
    font.setBold(false);
    font.setStrikeOut(false);
    font.setUnderline(false);
    font.setPointSizeF(LayoutFontSize);
    lblSELKEYSAMPLE->setFont(font);
    // The tooltip is the panel's record of the chosen family; setkeyboard_Click reads it back.
    imgselectedkeyboard->setToolTip(family);
    // The font system draws a missing family with a stand-in, so the font database's list of
    // families is what tells whether the layout font is there.
    if (!QFontDatabase::families().contains(family)) layoutMissing(index);
}

void KeyboardPanel::layoutMissing(int index)
{
    // Shows the layout's own message, hides its link so it cannot be chosen again, and clears the
    // tooltip so that Set asks for a layout.
    Prompter::instance().show(KeyboardLayouts::all().at(index).missingMessage, Prompter::Icon::Information);
    link(index)->hide();
    imgselectedkeyboard->setToolTip(QString());
}

void KeyboardPanel::setkeyboard_Click()
{
    // Empty when no layout was chosen or when the chosen layout's font was missing.
    const QString family = imgselectedkeyboard->toolTip();
    if (family.isEmpty()) {
        Prompter::instance().show(QStringLiteral("Please select keyboard layout"), Prompter::Icon::Critical);
        return;
    }
    if (!m_fonts.selectFont(family)) {
        // The font left the system after the list was filled: storing whatever the list had
        // selected would set another font than the one chosen.
        const QList<KeyboardLayouts::Layout> &layouts = KeyboardLayouts::all();
        for (int i = 0; i < layouts.size(); ++i)
            if (layouts.at(i).family == family) layoutMissing(i);
        return;
    }
    // Written after selectFont's font choice has set the label to the reported size, so the label
    // ends at 8, which SetLanguage_Click checks and stores.
    m_fonts.setSampleSize(LayoutFontSize);
    m_fonts.lblSize->setText(QStringLiteral("8"));
    // The font panel's Set does the store, the save and the applyUserFont signal.
    m_fonts.SetLanguage_Click();
}

bool KeyboardPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove) {
        // Handled where it happened: passed on to the panel or the window, the move would take
        // the underline off more links than this background's own.
        if (watched == Image8) {
            for (LinkLabel *l : {setkeyboard, clsekeyboard})
                l->setHovered(false);
            return true;
        }
        // Over the whole panel or its full-size background, the pointer is off every link,
        // including the three layout links and Available Fonts.
        if (watched == this || watched == Image9) {
            for (LinkLabel *l : {English1, Russian1, Russian2, Languagesupport, setkeyboard, clsekeyboard})
                l->setHovered(false);
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}
