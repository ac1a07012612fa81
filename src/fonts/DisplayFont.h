#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

// The user font as the font step puts it on a control: the family the font list holds for the
// stored name and the stored size text.
class DisplayFont
{
public:
    // Empty when the stored name is not among the installed families.
    QString family;
    QString size;

    bool installed() const { return !family.isEmpty(); }
    // `design`, the control's own font, with the family and the size put in. A family that is not
    // installed leaves the design font whole rather than letting the font system pick a stand-in;
    // a size that is no number leaves the design size.
    QFont applied(const QFont &design) const;
};
