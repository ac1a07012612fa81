#pragma once

#include <QList>
#include <QString>

// The three keyboard layouts the keyboard-layout panel offers, each drawn by its own font.
class KeyboardLayouts
{
public:
    struct Layout
    {
        QString link;    // the panel's link label: "Russian2"
        QString caption; // "Russian 2"
        QString family;  // the layout font's family name: "ORVR2"
        QString missingMessage;
    };

    static const QList<Layout> &all();
    static const Layout *byFamily(const QString &family);

    // The letter the layout's font draws on the key of a US keyboard that types `key`; the key
    // itself where the font keeps the Latin glyph.
    static QString letter(const QString &family, QChar key);
};
