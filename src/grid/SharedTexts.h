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
    struct Entry
    {
        QString text;
        quint32 hash = 0;
        quint32 seen = 0; // the hash of the last text met here and not kept
    };
    static constexpr int Bits = 12;
    std::unique_ptr<Entry[]> m_entries;
};
