#include "records/ui/AmountBox.h"

#include "records/AmountKeyFilter.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QValidator>

namespace {
// The box undoes any change whose result typing could not have built, so that a paste, an input
// method or a key that slips past the key rule stores no "9e9".
class AmountValidator : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString &input, int &) const override
    {
        return AmountKeyFilter::typeable(input) ? Acceptable : Invalid;
    }
};
} // namespace

void AmountBox::guardText(QLineEdit *box)
{
    box->setValidator(new AmountValidator(box));
}

bool AmountBox::refuses(const QLineEdit *box, const QKeyEvent *event)
{
    if (event->matches(QKeySequence::Paste)) return true;
    if (event->key() == Qt::Key_Backspace) return false;
    // Editing keys, not characters, though some keyboards give Delete the text DEL.
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab || event->key() == Qt::Key_Delete)
        return false;
    const QString text = event->text();
    if (text.isEmpty()) return false; // arrows, Home: no character is typed
    const bool selection = box->hasSelectedText();
    const int start = selection ? box->selectionStart() : box->cursorPosition();
    const int length = selection ? int(box->selectedText().size()) : 0;
    return !AmountKeyFilter::accepts(box->text(), start, length, text.at(0));
}

void AmountBox::emptyClipboard()
{
    if (QClipboard *clipboard = QGuiApplication::clipboard()) clipboard->clear();
}

bool AmountBox::guards(const QLineEdit *box, QEvent *event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::MouseButtonPress:
        emptyClipboard();
        return false;
    case QEvent::KeyPress:
        return refuses(box, static_cast<const QKeyEvent *>(event));
    case QEvent::DragEnter:
    case QEvent::Drop:
        return true; // dropped text would pass by the key rule
    default:
        return false;
    }
}
