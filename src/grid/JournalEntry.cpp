/*
 * Builds the grid's journal entries and prints them as text. Each entry holds a tag, two numbers a
 * and b, a value, a text and, for row or cell content, a payload allocated on first write. Factory
 * functions fill the fields for one kind of change. toText prints an entry as the eight-character
 * marker from text8 followed by its fields joined with '|'. A cell prints as column, text,
 * formatDigits and color, and a row prints as its number, "||#|" and its cells joined by "|#|".
 */
#include "grid/JournalEntry.h"

#include <QStringList>

namespace {
QString cellImage(int column, const CellRecord &cell)
{
    return QString::number(column) + u'|' + cell.Text + u'|' + cell.formatDigits() + u'|' +
           QString::number(cell.Color);
}

QString rowImage(qint32 rowNumber, const GridRow &source, int columns, bool textOnly)
{
    // With textOnly set, cells with empty text are left out, and a row with no printed cells gives
    // an empty string rather than its number alone.
    QStringList cells;
    for (int c = 1; c <= columns; ++c) {
        const CellRecord &cell = source.cell(c);
        if (textOnly && cell.Text.isEmpty()) continue;
        cells << cellImage(c, cell);
    }
    if (cells.isEmpty()) return QString();
    return QString::number(rowNumber) + QStringLiteral("||#|") + cells.join(QStringLiteral("|#|"));
}

QString fields(std::initializer_list<QString> parts)
{
    return QStringList(parts).join(u'|');
}
} // namespace

GridRow &JournalEntry::row()
{
    // The payload is made on the first non-const access, so entries that never touch a row or cell
    // allocate nothing.
    if (!payload) payload = std::make_unique<JournalPayload>();
    return payload->row;
}

CellRecord &JournalEntry::cell()
{
    if (!payload) payload = std::make_unique<JournalPayload>();
    return payload->cell;
}

const GridRow &JournalEntry::row() const
{
    static const GridRow empty;
    // Const access never allocates; an entry without a payload reads as an empty row or cell.
    return payload ? payload->row : empty;
}

const CellRecord &JournalEntry::cell() const
{
    static const CellRecord empty;
    return payload ? payload->cell : empty;
}

QString JournalEntry::text8() const
{
    switch (tag) {
    case JournalTag::SetTxt:
        return QStringLiteral("#SETTXT#");
    case JournalTag::SetBld:
        return QStringLiteral("#SETBLD#");
    case JournalTag::SetIta:
        return QStringLiteral("#SETITA#");
    case JournalTag::SetUnd:
        return QStringLiteral("#SETUND#");
    case JournalTag::SetClr:
        return QStringLiteral("#SETCLR#");
    case JournalTag::SetWdt:
        return QStringLiteral("#SETWDT#");
    case JournalTag::SetClh:
        return QStringLiteral("#SETCLH#");
    case JournalTag::AddItm:
        return QStringLiteral("#ADDITM#");
    case JournalTag::RemItm:
        return QStringLiteral("#REMITM#");
    case JournalTag::AddMt1:
        return QStringLiteral("#ADDMT1#");
    case JournalTag::RemMt1:
        return QStringLiteral("#REMMT1#");
    case JournalTag::ClearStart:
        return QStringLiteral("#CLEARs#");
    case JournalTag::ClearEnd:
        return QStringLiteral("#CLEARe#");
    case JournalTag::ClearDone:
        return QStringLiteral("#CLEAR_#");
    case JournalTag::AddClm:
        return QStringLiteral("#ADDCLM#");
    case JournalTag::RemClStart:
        return QStringLiteral("#REMCLs#");
    case JournalTag::RemClEnd:
        return QStringLiteral("#REMCLe#");
    case JournalTag::RemClm:
        return QStringLiteral("#REMCLM#");
    case JournalTag::ClearRow:
    case JournalTag::ClearRun:
    // These tags have no marker, and toText prints them without one.
    case JournalTag::ColumnRow:
        return QString();
    }
    return QString();
}

QString JournalEntry::toText() const
{
    const QString n = QString::number(a);
    switch (tag) {
    case JournalTag::SetTxt:
        // A text change at row 5, column 2 whose old text was ab prints as #SETTXT#5|2|ab.
        return text8() + fields({n, QString::number(b), text});
    case JournalTag::SetBld:
    case JournalTag::SetIta:
    case JournalTag::SetUnd:
    case JournalTag::SetClr:
        return text8() + fields({n, QString::number(b), QString::number(value)});
    case JournalTag::SetWdt:
        return text8() + fields({n, QString::number(value)});
    case JournalTag::SetClh:
        return text8() + fields({n, text});
    case JournalTag::AddItm:
    case JournalTag::AddMt1:
    case JournalTag::RemMt1:
    case JournalTag::ClearStart:
    case JournalTag::RemClEnd:
    case JournalTag::RemClm:
        return text8() + n;
    case JournalTag::ClearEnd:
    case JournalTag::ClearDone:
        return text8();
    case JournalTag::AddClm:
        // hasCaption picks the long form with the text and the value; without it only a follows
        // the marker.
        return hasCaption ? text8() + fields({n, text, QString::number(value)}) : text8() + n;
    case JournalTag::RemClStart:
        return text8() + fields({n, text, QString::number(value)});
    case JournalTag::RemItm: {
        // A removed row lists every column, empty cells included.
        QStringList cells;
        // Here b sets how many columns print, from 1 up to b.
        for (int c = 1; c <= b; ++c)
            cells << cellImage(c, row().cell(c));
        return text8() + n + QStringLiteral("||#|") + cells.join(QStringLiteral("|#|"));
    }
    case JournalTag::ClearRow:
        // Every column up to MaxColumns is checked, and only those with text print.
        return rowImage(a, row(), GridRow::MaxColumns, true);
    case JournalTag::ClearRun:
        return QString(); // each of its rows is an empty entry
    case JournalTag::ColumnRow: {
        // An entry with empty text prints as an empty line; otherwise it prints only the cell's
        // fields, with no marker or row number.
        if (text.isEmpty()) return QString();
        const CellRecord c = columnCellRecord();
        return fields({c.Text, c.formatDigits(), QString::number(c.Color)});
    }
    }
    return QString();
}

JournalEntry JournalEntry::cellText(qint32 row, qint32 column, const QString &before)
{
    JournalEntry e;
    e.tag = JournalTag::SetTxt;
    e.a = row;
    e.b = column;
    e.text = before;
    return e;
}

JournalEntry JournalEntry::flag(JournalTag tag, qint32 row, qint32 column, bool before)
{
    JournalEntry e;
    e.tag = tag;
    e.a = row;
    e.b = column;
    // A flag that was set before the change is stored as 0 and a clear one as -1, and toText
    // prints that value.
    e.value = before ? 0 : -1;
    return e;
}

JournalEntry JournalEntry::color(qint32 row, qint32 column, qint32 before)
{
    JournalEntry e;
    e.tag = JournalTag::SetClr;
    e.a = row;
    e.b = column;
    e.value = before;
    return e;
}

JournalEntry JournalEntry::columnCell(qint32 row, CellRecord &&cell)
{
    JournalEntry e;
    e.tag = JournalTag::ColumnRow;
    e.a = row;
    // The caller's cell gives up its text. The three styles are packed into b as 1 bold, 2
    // underlined and 4 italic, which columnCellRecord unpacks.
    e.text = std::move(cell.Text);
    e.b = (cell.Bold ? 1 : 0) | (cell.Underlined ? 2 : 0) | (cell.Italic ? 4 : 0);
    e.value = cell.Color;
    return e;
}

CellRecord JournalEntry::columnCellRecord() const
{
    CellRecord c;
    c.Text = text;
    c.Bold = b & 1;
    c.Underlined = b & 2;
    c.Italic = b & 4;
    c.Color = value;
    return c;
}

JournalEntry JournalEntry::simple(JournalTag tag, qint32 a)
{
    JournalEntry e;
    e.tag = tag;
    e.a = a;
    return e;
}
