#pragma once

class QEvent;
class QKeyEvent;
class QLineEdit;

// What the amount boxes share: the key rule and the emptied clipboard, so that nothing but
// typed digits and a dot reaches them.
class AmountBox
{
public:
    // Gives the box the rule that every change of its text must pass, whichever way the text
    // comes: keys, a paste of any kind (the middle button's included), a drop or an input method.
    // The locale's decimal sign is taken as the ".", which is what the box holds.
    static void guardText(QLineEdit *box);
    // True when the key must be dropped: a character the amount key rule refuses, or a paste.
    // A decimal key (the locale's decimal sign or the keypad's) is judged as a ".".
    static bool refuses(const QLineEdit *box, const QKeyEvent *event);
    static void emptyClipboard();
    // For an amount box's event filter: empties the clipboard as the box takes the focus or a
    // click, and says whether a key press or dropped text must be dropped. A decimal key that
    // gives another character than "." types the "." itself.
    static bool guards(QLineEdit *box, QEvent *event);
};
