#pragma once

#include "output/PageOrientation.h"

#include <QString>

#include <optional>

// How report rows fall on printed pages: 33 a portrait page, 25 a landscape one; a partly
// filled last page is a page; page p holds rows (p - 1) x R + 1 to p x R.
namespace PageArithmetic {
constexpr int PortraitRows = 33;
constexpr int LandscapeRows = 25;
// The most rows any page shows: the cells 1 to 33 of a layout column.
constexpr int CellRows = 33;

int rowsPerPage(PageOrientation orientation);
int pageCount(qint64 lines, int rowsPerPage);
qint64 firstRow(qint64 page, int rowsPerPage);

// A page number or count as the user's locale reads numbers; nullopt when it is no number.
std::optional<double> readNumber(const QString &text);
// A number made a whole number, halves to even.
qint64 wholeNumber(double value);
} // namespace PageArithmetic
