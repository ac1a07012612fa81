#pragma once

#include "output/PageOrientation.h"
#include "output/PrintLayout.h"

class List;

// The page of a list report: the two titles, the column header, a table of cells of 33 rows and
// the footer "Page p of q". Cell Xn (column letter X, page row n) shows report row
// (p - 1) x R + n of the report column that X stands for.
class ReportPageLayout : public PrintLayout
{
public:
    struct Column
    {
        QChar letter;
        int left;
        int width;
        // Amounts: a cell prints its whole text, smaller where it is wider than the cell.
        bool amounts = false;
    };

    // `noteWidths`: the note column's width in portrait and landscape for rows 1 to 25.
    ReportPageLayout(const QString &name, const std::vector<Column> &columns, const QRect &title2Place,
                     const QString &title2, const QString &header, int landscapeNoteWidth);

    static QString cellName(QChar column, int row) { return column + QString::number(row); }
    QString cell(int column, int row) const
    {
        return label(cellName(m_columns[size_t(column - 1)].letter, row)).caption;
    }
    int columnCount() const { return int(m_columns.size()); }

    // Places titles, header, footer and the note cells of rows 1 to 25 for the orientation.
    void setPortraitLayout() { applyGeometry(false); }
    void setLandscapeLayout() { applyGeometry(true); }

    // Fills the page: every cell that the orientation shows is rewritten; rows 26 to 33 show only
    // on a portrait page and otherwise keep their captions, hidden.
    void fillPage(const List &report, qint64 page, PageOrientation orientation, const QString &pageFrom,
                  const QString &pageTo);

protected:
    void applyGeometry(bool landscape);

    std::vector<Column> m_columns;
    int m_portraitNoteWidth;
    int m_landscapeNoteWidth;
};
