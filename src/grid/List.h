#pragma once

#include "grid/CellRecord.h"
#include "grid/GridFileFormat.h"
#include "grid/GridRows.h"
#include "grid/JournalEntry.h"
#include "grid/WidestTexts.h"
#include "platform/ContentDigest.h"
#include "platform/FileStamp.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <algorithm>
#include <deque>
#include <optional>
#include <span>
#include <utility>
#include <vector>

class GridFileReader;
class GridFileWriter;
class ListViewHooks;
class QIODevice;
struct GridSearchParameters;
class ListPasswordGate;
class ListExportHooks;
class TextMeasure;

// How the last OpenFile ended, so that a caller never mistakes an unreadable file for a missing one.
enum class ListLoadResult
{
    Loaded,
    Missing,
    Unreadable,
    // There, but the system would not open or read it (no access, a failing disk): nothing is
    // known of its content, so it is no damaged file. List::lastOpenError() says why.
    NotOpened,
    PasswordRefused
};

// The program's grid control, data side: a table of text cells with formats, kept in a journal
// for undo and redo, searched and stored in the grid data file. Rows and columns are 1-based.
// The drawing lives behind ListViewHooks; a grid without a view never draws.
class List : public QObject
{
    Q_OBJECT

public:
    static constexpr int MaxColumns = GridRow::MaxColumns;
    // The most rows a grid may have: as many as the data file's reader accepts, so that every
    // grid the program saves loads again. A row operation that would go past it changes nothing.
    static constexpr qint32 MaxRows = qint32(GridFileFormat::MaxRowCount);
    static constexpr int GetItemColumns = 15;
    static constexpr int MinColumnWidth = 5;
    static constexpr int MaxColumnWidth = 510;
    static constexpr int HeaderHeight = 20;  // picTop
    static constexpr int HScrollHeight = 16; // PicScrH
    static constexpr int VScrollWidth = 16;  // PicScrV

    explicit List(QObject *parent = nullptr);
    ~List() override;

    // Public variables. Callers only read ListCount and ColumnCount.
    qint32 iSelected = 0;
    qint32 ListCount = 0;
    int ColumnCount = 0;
    bool DoNotRender = false;
    int MouseX = 0;
    int MouseY = 0;
    qint32 BorderColor = 0;
    qint32 SelectedColor = 0;
    qint32 ScrollForeColor = 0;
    qint32 ScrollBackColor = 0;
    qint32 HeaderBorderColor = 0;
    qint32 HeaderBackColor = 0;
    qint32 SelectedRowColor = 0;
    bool iIsEncrypted = false;

    // Public methods, in the order the control declares them.
    void AddMoreThanOneRow(qint32 NumberOfRows);
    void ClearUndoRedo();
    void ClearEntireList();
    void DisableEdit(int Stol);
    void EnableEdit(int Stol);
    bool FindText(const QString &Text, bool ExactMatch = false);
    bool GetItallic(qint32 line, int Column) const;
    bool GetUnderlined(qint32 line, int Column) const;
    qint32 GetColor(qint32 line, int Column) const;
    bool FindAndReplaceText(const QString &SrcText, const QString &NewText, bool All = false,
                            bool ExactMatch = false);
    void SetBold(qint32 line, int Column, bool Vrednost);
    void SetItallic(qint32 line, int Column, bool Vrednost);
    void SetUnderlined(qint32 line, int Column, bool Vrednost);
    void SetColor(qint32 line, int Column, qint32 Vrednost);
    int GetWidthColumn(int Index) const;
    // Width above 510 is lowered to 510; returns the width the caller's variable receives.
    int LetWidthColumn(int Index, int Width);
    // Widens column Index on the screen to at least Width (at most 510), so that its texts show
    // whole; the grid's files keep the width the column was given. No journal entry: the width
    // is no step the user took.
    void showColumnAtLeast(int Index, int Width);
    QString GetColumnHeader(int Index) const;
    void SetColumnHeader(int Index, const QString &NovNaslov);
    // Number: how many entries to take; the count settled on is written to *NumberOut.
    bool undo(int Number = 0, int *NumberOut = nullptr);
    bool redo(int Number = 0, int *NumberOut = nullptr);
    // Returns the number the new row got (what an appending caller's Index receives), or 0 when
    // the grid already has rowLimit() rows.
    qint32 AddRow(const QString &St1 = QString(), qint32 Index = 0);
    void RenderColumn(int Stol);
    void RemoveItem(qint32 Index, bool NeIzrisi = false);
    void Clear();
    void COLUMNUMBER();
    void SetScrollers();
    void SelectItem(qint32 Index, int Button, int iX = 0);
    QString GetItem(qint32 line, int Colum) const;
    // Returns the column's number (what an appending caller's Index receives); *WidthOut gets
    // the width after raising it to at least 5.
    int AddColumn(int Index = 0, int Width = 0, const QString &HeaderTitle = QString(),
                  int *WidthOut = nullptr);
    void RemoveColumn(int Index);
    void ChangeItem(qint32 Row, int Column, const QString &Text);
    ListLoadResult OpenFile(const QString &FileName);
    // As OpenFile, from the file's bytes already read: a caller that keeps the bytes it checked
    // reads the file only once.
    ListLoadResult OpenBytes(const QString &FileName, QByteArray bytes);
    [[nodiscard]] bool SaveFile(const QString &FileName, bool Encrypted = false);
    [[nodiscard]] bool SaveFileAs(const QString &FileName, bool Encrypted = false);
    void importexcel(const QString &FileName, int Rows = 0);
    // Replaces columns and rows in one step, as a load does: the columns (caption, width), then
    // row i takes the texts of row rows[i - 1] of `source`, its column c the text of the source's
    // column sourceColumns[c - 1] (each source column at most once); the texts are shared, not
    // copied, and formats stay at their defaults. A source row whose cells all go over in plain
    // text to columns that follow one another lends its whole block of cells, until either grid
    // changes that row. At least one row stays. Both journals end empty and iSelected is left
    // alone. `source` is another grid unless `rows` is empty: a grid asked to take rows from
    // itself stays as it is.
    void replaceTable(const std::vector<std::pair<QString, int>> &columns, const List &source,
                      const std::vector<qint32> &rows, const std::vector<int> &sourceColumns);
    void exporttoexcel();

    // The plain form of the grid data file, in memory, for the files that carry a grid inside
    // another form (report files). No marker, no password line, no encipherment. Nothing when the
    // writer failed: an empty text is no grid and must never be saved as one.
    [[nodiscard]] std::optional<QByteArray> plainForm() const;
    // Loads a plain form from memory as OpenFile loads a file, but whole or not at all. The
    // protected and enciphered forms are Unreadable here, and so is anything that is no grid:
    // the grid stays as it was. A form with a line that could not be read, or cut short, is
    // Unreadable too, with the grid holding what could be read: try a form on a grid of its own
    // before the one on the screen.
    ListLoadResult loadPlainForm(QByteArray bytes);
    // The spreadsheet import writes cells as the file loader does: no journal entry, no drawing.
    void setCellTextQuietly(qint32 row, int column, const QString &text);

    // The most rows the row operations take this grid to: MaxRows, unless lowered so that a test
    // meets a full grid without making sixteen million rows. Clamped to 1 to MaxRows.
    qint32 rowLimit() const { return m_rowLimit; }
    void setRowLimit(qint32 limit) { m_rowLimit = std::clamp(limit, qint32(1), MaxRows); }

    // Readers that the view, the file and the tests use beside the declared interface.
    bool GetBold(qint32 line, int Column) const;
    const CellRecord &cellAt(qint32 row, int column) const;
    // Calls f(row, text) for each row from `first` to `last` whose cell in `column` has text, once,
    // without a copy, in the order in which the rows' cells lie in memory rather than the rows'
    // order. A grid filled from another in a sorted order shares cells that lie all over memory:
    // read in the rows' order, each read on a large grid waits for the memory.
    template <class F> void forEachTextInMemoryOrder(int column, qint32 first, qint32 last, F &&f) const
    {
        forEachTextInMemoryOrder(std::span<const int>(&column, 1), first, last,
                                 [&f](qint32 row, int, const QString &text) { f(row, text); });
    }
    // The same for several columns in one walk, each row's cells read once: f(row, column, text).
    template <class F>
    void forEachTextInMemoryOrder(std::span<const int> columns, qint32 first, qint32 last, F &&f) const
    {
        const auto rows = rowsInMemoryOrder(first, last);
        const size_t n = rows.size();
        // Each row is asked for ahead of its turn: where the row is, then its cells, then its texts.
        constexpr size_t Step = 8;
        for (size_t i = 0; i < n; ++i) {
            if (i + 3 * Step < n) __builtin_prefetch(rows[i + 3 * Step].second);
            if (i + 2 * Step < n) rows[i + 2 * Step].second->prefetchCells();
            if (i + Step < n)
                for (const int column : columns)
                    __builtin_prefetch(rows[i + Step].second->cell(column).Text.constData());
            for (const int column : columns) {
                const QString &text = rows[i].second->cell(column).Text;
                if (!text.isEmpty()) f(rows[i].first, column, text);
            }
        }
    }
    // The first row whose cell in `column` has no text; ListCount + 1 when every row's has.
    qint32 firstRowWithoutText(int column) const;
    // The width of the widest text of each of `columns`, as `measure` gives widths (0 for a
    // column the grid does not have). The widths are kept from one call to the next and kept up
    // as cells change: a call measures only the texts written or removed since, unless the
    // measure's key for a column has changed.
    std::vector<int> widestTexts(std::span<const int> columns, TextMeasure &measure) const;
    bool isEditEnabled(int column) const;
    int columnLeft(int column) const;
    int columnsWidth() const; // the grid area's width: sum of (width + 1)
    // A run of empty rows in a clear group counts as the one entry per row that it stands for.
    int UndoLogCount() const { return int(m_undoLog.size()) + m_undoRunExtra; }
    int RedoLogCount() const { return int(m_redoLog.size()); }
    QString UndoLogEntry(int i) const; // 1 is the top, the newest
    QString RedoLogEntry(int i) const;
    bool inUndo() const { return m_inUndo; }
    bool inRedo() const { return m_inRedo; }
    ListLoadResult lastLoadResult() const { return m_lastLoad; }
    // True when the last OpenFile loaded a grid from a file that was cut short or held lines it
    // had to pass over: what could be read is in the grid, but the file is not whole.
    bool lastLoadDamaged() const { return m_lastLoadDamaged; }
    // The system's reason (an errno value) why the last OpenFile's file could not be opened or read.
    int lastOpenError() const { return m_lastOpenError; }
    QString currentFileName() const { return m_currentFileName; }
    // Whether the grid holds exactly what loading `path` would give: it was last saved there or
    // loaded whole from there, and neither the grid nor the file has changed since.
    bool holdsFileOf(const QString &path) const;
    // Whether another program wrote over `path` since this grid last loaded it or saved it there:
    // the file there now holds other bytes than those this grid read or wrote. A new stamp alone
    // (a touch, a chmod, a new inode or device number) has the file read and its digest compared;
    // when the content is the same, the new stamp counts as seen, and the next look needs no read.
    // A file that is gone or empty has nothing a save could lose; a path this grid never loaded
    // or saved counts as unchanged. SaveFile and SaveFileAs ask this once the new file is synced,
    // right before it takes the file's place, and write nothing when it holds.
    bool fileChangedElsewhere(const QString &path);
    // Whether the last SaveFile or SaveFileAs wrote nothing because fileChangedElsewhere() held.
    bool lastSaveFoundFileChanged() const { return m_saveFoundFileChanged; }
    // The system's reason (an errno value) why the last SaveFile or SaveFileAs wrote nothing; 0
    // where the system gave none.
    int lastSaveError() const { return m_lastSaveError; }
    QString filePassword() const { return m_filePassword; }

    // View state: geometry the data operations keep in step (pixels).
    void setViewHooks(ListViewHooks *hooks) { m_view = hooks; }
    ListViewHooks *viewHooks() const { return m_view; }
    int rowHeight() const { return m_rowHeight; }
    qint32 scrollTop() const { return m_scrollTop; }
    void setScrollTop(qint32 top) { m_scrollTop = top; }
    int editColumn() const { return m_editColumn; }
    void setEditColumn(int column) { m_editColumn = column; }
    int gridLeft() const { return m_gridLeft; } // picOzadje.Left
    void setGridLeft(int left) { m_gridLeft = left; }
    int rowNumberWidth() const { return m_rowNumberWidth; } // picCnt.Width
    void setRowNumberWidth(int width) { m_rowNumberWidth = width; }
    void setControlSize(int width, int height);
    int controlWidth() const { return m_controlWidth; }
    int controlHeight() const { return m_controlHeight; }
    // The cell editors: typing goes into the cell at once, unjournaled, and redraws its column;
    // the visit is journaled once, when the editor loses the focus.
    void setCellTextFromEditor(qint32 row, int column, const QString &text);
    void journalEditorVisit(qint32 row, int column, const QString &before);

    // Collaborators that live outside the grid control.
    void setSearchParameters(GridSearchParameters *parameters) { m_search = parameters; }
    GridSearchParameters *searchParameters() const { return m_search; }
    void setPasswordGate(ListPasswordGate *gate) { m_passwordGate = gate; }
    void setExportHooks(ListExportHooks *hooks) { m_exportHooks = hooks; }

signals:
    void KeyDown(int KeyCode, int Shift, qint32 SelectedRow, int SelectedColumn);
    // COLUMNUMBER publishes the editing column for the settings window's ActiveColumn label.
    void activeColumnChanged(const QString &caption);

private:
    using Journal = std::deque<JournalEntry>; // back() is entry 1

    struct Column
    {
        int width = 100;     // as shown
        int fileWidth = 100; // as files give it: the width last given, not one widened to show
        QString caption;
        bool editEnabled = true;
    };

    bool inCells(qint32 row, int column) const;
    // ClearEntireList; with keepRows, the stored rows stay behind the one row the grid shows, for
    // a caller that fills them again at once.
    void clearTable(bool keepRows);
    // A cleared table's columns become `columns` (caption, width): the first in place of the one
    // column it keeps, the others added after it.
    void setTableColumns(const std::vector<std::pair<QString, int>> &columns);
    // Fills replaceTable's rows; defined with it.
    class TableFill;
    // Rows after the last one stored are empty and take no memory until written: a file or a
    // caller may ask for millions of empty rows. Nullptr outside rows 1 to ListCount.
    GridRow *rowRef(qint32 row);
    // The cell's storage, made when it has none; nullptr outside rows 1 to ListCount and columns
    // 1 to MaxColumns.
    CellRecord *cellRef(qint32 row, int column);
    // The same within the grid's own columns (1 to ColumnCount), where a user's change may go.
    CellRecord *shownCellRef(qint32 row, int column);
    const GridRow &rowAt(qint32 row) const;
    // The rows from `first` to `last` that hold cells, each with its storage, ordered by where
    // their cells lie in memory.
    std::vector<std::pair<qint32, const GridRow *>> rowsInMemoryOrder(qint32 first, qint32 last) const;
    qint32 storedRows() const { return m_rows.size(); }
    // The one door of a cell's text: every write of one goes through here, so that the kept
    // widest widths hear of each text that comes and each that goes.
    void writeCellText(CellRecord &cell, int column, QString text)
    {
        m_widest.changed(column, cell.Text, text);
        cell.Text = std::move(text);
    }
    // The door for the writes that the kept widest widths cannot follow cell by cell (a load, a
    // table replaced, columns moved or cleared): they are forgotten, and the next ask measures
    // the columns whole. Comes before such writes, never after.
    void writeTextsInBulk();
    // Rows first..last are about to go: their texts leave the kept widest widths.
    void noteRowsGone(qint32 first, qint32 last);
    void resizeRows(qint32 count);
    void pushStandard(JournalEntry &&entry);
    void pushUndoAndClearRedo(JournalEntry &&entry);
    void emptyRedoUnlessInRedo();
    // Journals rows first..last, which have nothing to give back, as one entry.
    void pushEmptyRun(qint32 first, qint32 last);
    // Drops the row entry at the end of the log; gives how many rows it stood for.
    qint32 popRowEntry(Journal &log);
    void setFlag(JournalTag tag, qint32 line, int Column, bool value);
    void RenderAll();
    void fitRowNumbers();
    void placeHeaders();
    void endEdit();
    void layoutChanged();
    // Column Index takes Width on the screen, and the grid's layout and drawing follow.
    void applyWidth(int Index, int Width);
    void writeCellsFromImage(qint32 row, GridRow &&image, int columns, bool textOnly);
    enum class Replay
    {
        Undo,
        Redo
    };
    // Carries out entry 1 of the journal being replayed; returns how many entries it used.
    int replayTop(Journal &log, Replay mode);
    // The steps of replayTop that do more than call one operation. Each pushes onto `mirror` the
    // entry that replays it back, where the operations it calls do not; those that read on down
    // `log` give how many entries they took beyond the first.
    void restoreRemovedRow(JournalEntry &entry);
    void swapCellText(const JournalEntry &entry, Journal &mirror);
    void dropAddedRows(qint32 count, Journal &mirror);
    int restoreClearedRows(qint32 rows, Journal &log, Journal &mirror);
    void removeAddedColumn(int column, Journal &mirror);
    int restoreRemovedColumn(const JournalEntry &entry, Journal &log, Journal &mirror);
    static QString entryText(const Journal &log, int i);
    // Entry i counted the way UndoLogCount() counts; its text.
    static QString loggedEntryText(const Journal &log, int i);

    // Defined with the data file and the search.
    bool acceptPasswordLine(const QString &line);
    // source null: the file could not be opened, and the load ends with withoutSource.
    // *digest, when asked for, gets the digest of the source's bytes.
    ListLoadResult endLoad(const QString &FileName, QIODevice *source, ListLoadResult withoutSource,
                           std::optional<ContentDigest::Value> *digest = nullptr);
    ListLoadResult load(GridFileReader &reader);
    bool writePlainForm(GridFileWriter &writer) const;
    // passwordLine null: the plain form; else the protected form, enciphered.
    bool writeFile(const QString &FileName, const QString *passwordLine);
    static QString FoldCase(const QString &text, bool ExactMatch);
    void showFound(qint32 row, int column, int position, int length);

    GridRows m_rows;
    // Asked for by the reports, which read a const grid.
    mutable WidestTexts m_widest;
    std::vector<Column> m_columns; // index 0 is the template
    Journal m_undoLog;
    Journal m_redoLog;
    int m_undoRunExtra = 0; // rows that the runs in m_undoLog stand for, beyond one each
    bool m_inUndo = false;
    bool m_inColumnUndo = false;
    bool m_inRedo = false;

    int m_rowHeight = 16;
    qint32 m_scrollTop = 0;
    int m_editColumn = 0;
    int m_gridLeft = 0;
    int m_rowNumberWidth = 0;
    int m_controlWidth = 0;
    int m_controlHeight = 0;

    QString m_filePassword;
    QString m_currentFileName;
    struct FileCopy
    {
        FileStamp file;
        quint64 rowsRevision = 0;
        qint32 rows = 0;
        QList<GridFileFormat::HeaderEntry> columns;
    };
    std::optional<FileCopy> m_fileCopy;
    // The file this grid last loaded or saved, as it was then; no stamp when there was none, no
    // digest when its bytes could not be read whole.
    struct SeenFile
    {
        QString path;
        std::optional<FileStamp> stamp;
        std::optional<ContentDigest::Value> digest;
    };
    std::optional<SeenFile> m_seenFile;
    // The columns' captions and widths as the file's header gives them.
    QList<GridFileFormat::HeaderEntry> savedColumns() const;
    void noteFileCopy(const std::optional<FileStamp> &stamp);
    ListLoadResult m_lastLoad = ListLoadResult::Missing;
    bool m_lastLoadDamaged = false;
    int m_lastOpenError = 0;
    bool m_saveFoundFileChanged = false;
    int m_lastSaveError = 0;
    qint32 m_rowLimit = MaxRows;

    ListViewHooks *m_view = nullptr;
    GridSearchParameters *m_search = nullptr;
    ListPasswordGate *m_passwordGate = nullptr;
    ListExportHooks *m_exportHooks = nullptr;
};
