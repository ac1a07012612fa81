#pragma once

#include <QChar>
#include <QString>

// The rule every amount box applies to a typed character: digits and one "." with at most two
// decimals typed at the end, backspace; anything else, paste included, is dropped.
class AmountKeyFilter
{
public:
    static constexpr char16_t Backspace = 8;

    // text: the box's text; selectionStart: the caret or the start of the selection;
    // selectionLength: the number of characters selected.
    static bool accepts(const QString &text, int selectionStart, int selectionLength, QChar typed);
    // True when keys the rule accepts can build `text`: digits with at most one "." (a third
    // decimal is typed among the others). Text that comes in by another way than a key must be
    // of this form.
    static bool typeable(const QString &text);
};
