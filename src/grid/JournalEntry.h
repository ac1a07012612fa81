#pragma once

#include "grid/CellRecord.h"

#include <QString>

// The journal keeps structured records, so that texts holding "|" or "#" come back exactly;
// text() renders the classic entry text only for whoever looks at it.
enum class JournalTag : quint8
{
    SetTxt, // a: row, b: column, text: text before
    SetBld, // a: row, b: column, value: complemented flag (-1 was clear, 0 was set)
    SetIta,
    SetUnd,
    SetClr,     // a: row, b: column, value: colour before
    SetWdt,     // a: column, value: width before
    SetClh,     // a: column, text: caption before
    AddItm,     // a: row
    RemItm,     // a: row, row: the removed cells, b: columns in the image
    AddMt1,     // a: count
    RemMt1,     // a: count
    ClearStart, // a: N
    ClearEnd,   //
    ClearDone,  //
    AddClm,     // a: column; in the redo journal also text: caption, value: width (hasCaption set)
    RemClStart, // a: column, text: caption, value: width
    RemClEnd,   // a: column
    RemClm,     // a: column
    ClearRow,   // untagged row of a clear group: a: row, row: its cells (only those with text count)
    ColumnRow,  // untagged row of a column-removal group: cell
};

struct JournalEntry
{
    JournalTag tag = JournalTag::ClearEnd;
    qint32 a = 0;
    qint32 b = 0;
    qint32 value = 0;
    bool hasCaption = false;
    QString text;
    GridRow row;
    CellRecord cell;

    QString text8() const; // the tag as written, "" for untagged rows
    QString toText() const;

    static JournalEntry cellText(qint32 row, qint32 column, const QString &before);
    static JournalEntry flag(JournalTag tag, qint32 row, qint32 column, bool before);
    static JournalEntry color(qint32 row, qint32 column, qint32 before);
    static JournalEntry simple(JournalTag tag, qint32 a = 0);
};
