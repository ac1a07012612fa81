/*
 * Clicks a label found by its name and picks a list item by its exact text.
 */
#include "support/WindowControls.h"

#include <QLabel>
#include <QListWidget>
#include <QtTest>

namespace windowcontrols {

void click(const QWidget *window, const char *link)
{
    QTest::mouseClick(child<QLabel>(window, link), Qt::LeftButton);
}

void pickName(QListWidget *list, const QString &name)
{
    const auto items = list->findItems(name, Qt::MatchExactly);
    // On a mismatch QCOMPARE returns from this function, so nothing is clicked.
    QCOMPARE(items.size(), 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items.first()).center());
}

} // namespace windowcontrols
