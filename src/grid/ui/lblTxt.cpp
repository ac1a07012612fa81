#include "grid/ui/lblTxt.h"

#include "grid/GridColors.h"
#include "grid/GridKeys.h"
#include "grid/ui/PictureBox.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include <algorithm>
#include <limits>

namespace {

bool isBreak(QChar c)
{
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// The room a line edit keeps around its text: 2 pixels either side, 1 above, and 1 for the caret
// after the last character.
constexpr int LineEditSideRoom = 2;
constexpr int LineEditTopRoom = 1;
constexpr int CaretRoom = 1;

} // namespace

lblTxt::lblTxt(QWidget *parent) : QWidget(parent)
{
    m_txt = new QLineEdit(this);
    m_txt->setObjectName(QStringLiteral("TXT"));
    m_txt->setFrame(false);
    // The text box's own limit (32,767 by default) would cut a longer cell the moment its row is
    // selected, and the cut text would go back into the cell; MaxLength limits input instead.
    m_txt->setMaxLength(std::numeric_limits<int>::max());
    m_txt->setFont(PictureBox::arial(9.75));
    m_txt->setMouseTracking(true);
    m_txt->move(0, -1);
    // The text box draws its text where the grid draws the cell's: from the cell's left edge and
    // the row's top. Its own room around the text, and the caret's after it, lie outside the
    // editor, so that a text the cell shows whole is shown whole and unscrolled here too.
    m_txt->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_txt->setTextMargins(-LineEditSideRoom, -LineEditTopRoom, -(LineEditSideRoom + CaretRoom), 0);
    m_txt->installEventFilter(this);
    setFocusProxy(m_txt);
    connect(m_txt, &QLineEdit::textEdited, this, [this] { m_userEdit = true; });
    connect(m_txt, &QLineEdit::textChanged, this, &lblTxt::textChanged);
    applyPalette();
}

void lblTxt::resizeEvent(QResizeEvent *)
{
    m_txt->setGeometry(0, -1, width(), height() + 1);
}

int lblTxt::roomAroundText() const
{
    // The text box scrolls a text whose advance and caret do not fit between its own room at
    // either side, which the text margins take back.
    const QMargins margins = m_txt->textMargins();
    return 2 * LineEditSideRoom + CaretRoom + margins.left() + margins.right();
}

void lblTxt::applyPalette()
{
    QPalette palette = m_txt->palette();
    palette.setColor(QPalette::Base, gridcolors::toQColor(m_backColor));
    palette.setColor(QPalette::Text, gridcolors::toQColor(m_foreColor));
    m_txt->setPalette(palette);
}

void lblTxt::setForeColor(qint32 newColor)
{
    if (newColor == m_foreColor) return;
    m_foreColor = newColor;
    applyPalette();
}

void lblTxt::setBackColor(qint32 newColor)
{
    if (newColor == m_backColor) return;
    m_backColor = newColor;
    applyPalette();
}

void lblTxt::setBold(bool I)
{
    QFont font = m_txt->font();
    font.setBold(I);
    m_txt->setFont(font);
}

void lblTxt::setItallic(bool I)
{
    QFont font = m_txt->font();
    font.setItalic(I);
    m_txt->setFont(font);
}

void lblTxt::setUnderlined(bool I)
{
    QFont font = m_txt->font();
    font.setUnderline(I);
    m_txt->setFont(font);
}

QString lblTxt::Text() const
{
    return m_txt->text();
}

void lblTxt::setText(const QString &I)
{
    const int before = m_changes;
    m_userEdit = false;
    m_txt->setText(I);
    // The text box puts the caret after the last character and scrolls a text wider than itself
    // to show it, which cuts the text's front: a cell shown through the editor is shown from its
    // first character, as the grid draws it. Only the user's own moves scroll it further.
    m_txt->setCursorPosition(0);
    // The text box stays quiet when the text is already there; a write still reports a change.
    if (m_changes == before) emit Change();
}

void lblTxt::textChanged(const QString &text)
{
    if (m_adjusting) return;
    const bool userEdit = m_userEdit;
    m_userEdit = false;

    // Every CR and LF goes, not only CR LF pairs: a lone break would split the cell's line in
    // the data file.
    QString cleaned;
    cleaned.reserve(text.size());
    int cursor = m_txt->cursorPosition();
    int newCursor = 0;
    for (int i = 0; i < text.size(); ++i) {
        if (isBreak(text[i])) continue;
        if (i < cursor) ++newCursor;
        cleaned.append(text[i]);
    }
    cursor = newCursor;

    if (userEdit && cleaned.size() > MaxLength && cleaned.size() > m_previous.size()) {
        // Keep what was there and as much of the new input as fits.
        const QString &old = m_previous;
        int prefix = 0;
        const int shorter = int(std::min(old.size(), cleaned.size()));
        while (prefix < shorter && old[prefix] == cleaned[prefix])
            ++prefix;
        int suffix = 0;
        while (suffix < shorter - prefix &&
               old[old.size() - 1 - suffix] == cleaned[cleaned.size() - 1 - suffix])
            ++suffix;
        const QString inserted = cleaned.mid(prefix, cleaned.size() - prefix - suffix);
        const int room = std::max(0, MaxLength - (prefix + suffix));
        const int kept = std::min(room, int(inserted.size()));
        cleaned = cleaned.left(prefix) + inserted.left(kept) + cleaned.right(suffix);
        cursor = prefix + kept;
    }

    if (cleaned != text) {
        m_adjusting = true;
        m_txt->setText(cleaned);
        m_txt->setCursorPosition(std::min(cursor, int(cleaned.size())));
        m_adjusting = false;
    }
    m_previous = cleaned;
    ++m_changes;
    emit Change();
}

bool lblTxt::Enabled()
{
    if (!m_displayFamily.isEmpty()) {
        QFont font = m_txt->font();
        font.setFamilies({m_displayFamily});
        m_txt->setFont(font);
    }
    return isEnabled();
}

void lblTxt::setEditorEnabled(bool I)
{
    setEnabled(I);
}

void lblTxt::Selected()
{
    // Selected from the end back to the start, so that the caret, which the text box keeps in
    // sight, stands before the first character.
    const int length = int(m_txt->text().size());
    m_txt->setSelection(length, -length);
}

void lblTxt::SelectText(int Start, int Lenght)
{
    m_txt->setSelection(Start, Lenght);
}

bool lblTxt::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_txt) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        const int original = gridkeys::keyCode(key->key());
        int code = original;
        int shift = gridkeys::shiftState(key->modifiers());
        emit KeyDown(code, shift);
        const bool nothingSelected = !m_txt->hasSelectedText();
        if (code == gridkeys::Right && nothingSelected && m_txt->cursorPosition() == m_txt->text().size())
            emit Right();
        else if (code == gridkeys::Left && nothingSelected && m_txt->cursorPosition() == 0)
            emit Left();
        // A handler that cleared the key code has dealt with the key: the text box must not
        // act on it as well.
        return original != 0 && code == 0;
    }
    case QEvent::FocusIn: {
        // Coming back to the window is not a new visit of the cell.
        if (static_cast<QFocusEvent *>(event)->reason() == Qt::ActiveWindowFocusReason) break;
        m_txt->event(event); // let the text box take the focus before the selection is set
        if (DisableSelectAll) {
            DisableSelectAll = false;
        } else {
            Selected();
            OnFocus = m_txt->text();
        }
        emit GotFocus();
        return true;
    }
    case QEvent::FocusOut: {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) break;
        m_txt->event(event);
        emit LostFocus();
        emit ExitFocus();
        return true;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        emit MouseMove(gridkeys::mouseButtons(mouse->buttons()), gridkeys::shiftState(mouse->modifiers()),
                       mouse->position().x(), mouse->position().y());
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
