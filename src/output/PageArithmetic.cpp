/*
 * Works out rows, pages and first rows for reports, and reads the page numbers the user types.
 */
#include "output/PageArithmetic.h"

#include <QLocale>

#include <cmath>

namespace PageArithmetic {

int rowsPerPage(PageOrientation orientation)
{
    return orientation == PageOrientation::Landscape ? LandscapeRows : PortraitRows;
}

int pageCount(qint64 lines, int rowsPerPage)
{
    if (lines <= 0 || rowsPerPage <= 0) return 0;
    // Rounds up, so 34 lines at 33 rows make 2 pages.
    return int((lines + rowsPerPage - 1) / rowsPerPage);
}

qint64 firstRow(qint64 page, int rowsPerPage)
{
    return (page - 1) * rowsPerPage + 1;
}

std::optional<double> readNumber(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    bool ok = false;
    double v = QLocale().toDouble(t, &ok);
    // Falls back to the C locale, so a number with a decimal point still reads.
    if (!ok) v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

qint64 wholeNumber(double value)
{
    // nearbyint follows the current rounding mode, which by default takes 2.5 to 2.
    return qint64(std::nearbyint(value));
}

} // namespace PageArithmetic
