#pragma once

class PrintLayout;
class QPainter;

// Paints a layout window as one printed page: each visible label as vectors and text, 1440 twips
// an inch from the top left of the printable area. A layout that reaches beyond the page (the
// landscape header and notes of a 12000-twip window) is scaled down to fit it whole.
namespace PagePainter {
void paint(QPainter &painter, const PrintLayout &layout);
} // namespace PagePainter
