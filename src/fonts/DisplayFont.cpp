/*
 * Puts the user font's family and, when its size text parses, that point size onto a control's
 * design font.
 */
#include "fonts/DisplayFont.h"

#include "fonts/UserFont.h"

QFont DisplayFont::applied(const QFont &design) const
{
    if (!installed()) return design;
    QFont font = design;
    font.setFamilies(QStringList{family});
    if (const std::optional<double> points = UserFont::points(size)) font.setPointSizeF(*points);
    return font;
}
