/*
 * Decides, key by key, whether an amount box takes a typed character, from its text, caret and
 * selection alone; typeable() checks text arriving another way against the same form.
 */
#include "records/AmountKeyFilter.h"

bool AmountKeyFilter::accepts(const QString &text, int selectionStart, int selectionLength, QChar typed)
{
    const int length = int(text.size());
    const int s = selectionStart;
    const int n = selectionLength;
    const int dot = int(text.indexOf(QLatin1Char('.'))) + 1; // 1-based, 0 when there is none

    if (typed.unicode() == Backspace) return true;
    if (typed >= QLatin1Char('0') && typed <= QLatin1Char('9'))
        return !(dot > 0 && s == length && dot + 2 == length);
    if (typed == QLatin1Char('.')) {
        if (dot == 0) return (length - n) - s <= 2;
        if (n == 0) return false;
        return s < dot && dot <= s + n;
    }
    return false;
}

bool AmountKeyFilter::typeable(const QString &text)
{
    bool dot = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('.') && !dot)
            dot = true;
        else if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}
