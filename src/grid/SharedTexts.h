#pragma once

#include <QByteArrayView>
#include <QString>

#include <memory>

// Turns the UTF-8 texts of a data file into strings, giving a text that was met recently the
// string made for it then: names, dates, notes and amounts repeat throughout a data file, and a
// shared string costs neither an allocation nor memory of its own. A table of fixed size that
// stays in the processor's cache remembers the texts, each in the place its hash gives it, a
// text that comes again taking the place of an older one; texts of any length are shared.
class SharedTexts
{
public:
    SharedTexts();
    QString text(QByteArrayView utf8);

private:
    // The hashes apart from the strings: most texts are told apart by the hash alone, and these
    // few kilobytes stay in the cache while a file of many megabytes streams past.
    struct Slot
    {
        quint32 hash = 0; // of the text kept here
        quint32 seen = 0; // of the last text met here and not kept
    };
    static constexpr int Bits = 12;
    std::unique_ptr<Slot[]> m_slots;
    std::unique_ptr<QString[]> m_texts;
};
