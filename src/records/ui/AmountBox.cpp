#include "records/ui/AmountBox.h"

#include "records/AmountKeyFilter.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QValidator>

namespace {
const QLatin1Char DecimalPoint('.');

// The box undoes any change whose result typing could not have built, so that a paste, an input
// method or a key that slips past the key rule stores no "9e9".
class AmountValidator : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString &input, int &) const override
    {
        const QString sign = QLocale().decimalPoint();
        if (sign != QString(DecimalPoint)) input.replace(sign, QString(DecimalPoint));
        return AmountKeyFilter::typeable(input) ? Acceptable : Invalid;
    }
};

// The keypad's decimal key means the decimal point whatever character the layout gives it (a
// comma in German layouts); so does the locale's decimal sign wherever it is typed.
bool typesDecimalPoint(const QKeyEvent *event)
{
    const QString text = event->text();
    if (text.isEmpty()) return false;
    if (text == QString(DecimalPoint) || text == QLocale().decimalPoint()) return true;
    return event->modifiers().testFlag(Qt::KeypadModifier) &&
           (event->key() == Qt::Key_Comma || event->key() == Qt::Key_Period);
}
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
    const QChar typed = typesDecimalPoint(event) ? QChar(DecimalPoint) : text.at(0);
    return !AmountKeyFilter::accepts(box->text(), start, length, typed);
}

void AmountBox::emptyClipboard()
{
    if (QClipboard *clipboard = QGuiApplication::clipboard()) clipboard->clear();
}

bool AmountBox::guards(QLineEdit *box, QEvent *event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::MouseButtonPress:
        emptyClipboard();
        return false;
    case QEvent::KeyPress: {
        const auto *key = static_cast<const QKeyEvent *>(event);
        if (refuses(box, key)) return true;
        if (!typesDecimalPoint(key) || key->text() == QString(DecimalPoint)) return false;
        box->insert(QString(DecimalPoint));
        return true;
    }
    case QEvent::DragEnter:
    case QEvent::Drop:
        return true; // dropped text would pass by the key rule
    default:
        return false;
    }
}
