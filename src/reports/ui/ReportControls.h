#pragma once

#include <QString>

class LinkLabel;
class QLabel;
class QRect;
class QWidget;

// The labels and links of the reports window and its panels, made as the window's design has them.
namespace reportcontrols {

// Colours of the window's design, as style sheet colours.
extern const char *const Blue;
extern const char *const Red;
extern const char *const Green;
extern const char *const Cyan;

QLabel *makeText(QWidget *parent, const char *name, const QString &caption, const QRect &place);
LinkLabel *makeLink(QWidget *parent, const char *name, const QString &caption, bool bold, const QRect &place,
                    const char *color, const QString &toolTip = QString());

} // namespace reportcontrols
