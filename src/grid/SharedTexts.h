#pragma once

#include <QByteArrayView>
#include <QString>

#include <vector>

// Turns the UTF-8 texts of a data file into strings, giving every repeat of a text the string
// made for its first occurrence: names, dates, notes and amounts repeat throughout a data file,
// and a shared string costs neither an allocation nor memory of its own.
class SharedTexts
{
public:
    SharedTexts();
    QString text(QByteArrayView utf8);

private:
    void rehash();

    std::vector<QString> m_texts;
    std::vector<quint32> m_hashes;
    std::vector<quint32> m_slots; // 0 empty, else index into m_texts plus one
    quint32 m_mask = 0;
};
