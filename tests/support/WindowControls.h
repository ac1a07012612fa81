#pragma once

#include <QString>
#include <QWidget>

class QListWidget;

// Finding and working a window's controls by their object names, as the window tests do.
namespace windowcontrols {

// Ends the test program when the window has no such control: a renamed control must not
// turn into a crash deep inside a test.
template <typename T> T *child(const QWidget *window, const char *name)
{
    T *w = window->findChild<T *>(QString::fromLatin1(name));
    if (!w) qFatal("no control %s", name);
    return w;
}

// A left click on the link (or any label) of that name.
void click(const QWidget *window, const char *link);
// Selects the list's one item of exactly that text with a click, as the user would.
void pickName(QListWidget *list, const QString &name);

} // namespace windowcontrols
