#pragma once

#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>
#include <vector>

class TextMeasure;

// The widest text of some of a grid's columns, kept from one ask to the next together with the
// texts that came into those columns and left them since: an ask measures only those, so a grid
// of many rows that changes a few cells between asks is not measured again. The grid tells every
// text that comes and goes; what it cannot follow cell by cell (columns moved, the table
// replaced) it forgets, and the next ask measures the column whole. A column is kept under two
// keys at most, each with its own widest: a view that measures a column in two fonts, such as a
// cell's and its editor's, asks for both in turn and keeps both.
class WidestTexts
{
public:
    bool keeps(int column) const { return column >= 0 && column < 64 && (m_kept >> column & 1); }
    // The text of a cell of `column` went from `before` to `after`; either may be empty.
    void changed(int column, const QString &before, const QString &after)
    {
        if (keeps(column)) [[unlikely]]
            note(column, before, after);
    }
    bool keepsAny() const { return m_kept != 0; }
    void forget(int column);
    void forgetAll();
    // The widest width of `column` under `measure`, brought up to date; nothing when the column
    // is not kept under the measure's key or has lost its widest texts: it is then to be measured
    // whole and kept again.
    std::optional<int> widest(int column, TextMeasure &measure);
    // Keeps `widest`, the width of `count` of the texts of `column`, under `key`, in place of the
    // width kept under the key asked for least lately when the column holds two already.
    void keep(int column, const QString &key, int widest, qint64 count);

private:
    // Past this many texts waiting to be measured a column is measured whole, which costs less.
    static constexpr size_t WaitingLimit = 4096;

    static constexpr int KeysPerColumn = 2;

    struct Kept
    {
        bool used = false;
        QString key;
        int widest = 0;
        qint64 count = 0;  // how many texts are that wide: when the last goes, a narrower one is widest
        quint64 asked = 0; // when the key was last asked for or kept
        std::vector<QString> came;
        std::vector<QString> left;
    };
    using Column = std::array<Kept, KeysPerColumn>;

    void note(int column, const QString &before, const QString &after);
    static Kept *keptUnder(Column &column, const QString &key);
    // Drops one key of `column`, and the column when it was its last.
    void forget(int column, Kept &kept);

    quint64 m_kept = 0;
    quint64 m_asks = 0;
    std::vector<Column> m_columns;
};
