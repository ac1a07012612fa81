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
};
