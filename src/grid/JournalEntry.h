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
    ClearRun,  // untagged rows of a clear or column-removal group with nothing to give back: a: first row, b:
               // how many
    ColumnRow, // untagged row of a column-removal group: text, b: format bits, value: colour
};

#include <memory>

// The rows and cells that some entries carry live behind a pointer: most entries are small text
// changes, and a journal of a large grid holds millions of them.
struct JournalPayload
{
    GridRow row;
    CellRecord cell;
};

struct JournalEntry
{
    JournalTag tag = JournalTag::ClearEnd;
    bool hasCaption = false;
    qint32 a = 0;
    qint32 b = 0;
    qint32 value = 0;
    QString text;
    std::unique_ptr<JournalPayload> payload;

    GridRow &row();
    CellRecord &cell();
    const GridRow &row() const;
    const CellRecord &cell() const;

    QString text8() const; // the tag as written, "" for untagged rows
    QString toText() const;

    static JournalEntry cellText(qint32 row, qint32 column, const QString &before);
    static JournalEntry flag(JournalTag tag, qint32 row, qint32 column, bool before);
    static JournalEntry color(qint32 row, qint32 column, qint32 before);
    static JournalEntry simple(JournalTag tag, qint32 a = 0);
    // A removed column journals one entry per row: kept inline, since a large grid has many.
    static JournalEntry columnCell(qint32 row, CellRecord &&cell);
    CellRecord columnCellRecord() const;
};
