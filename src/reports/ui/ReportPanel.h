#pragma once

#include <QFrame>
#include <QHash>
#include <QList>

class LinkLabel;

// A panel of the reports window: a borderless cyan frame over the report menu's place, hidden
// until the menu opens it. Its links lose their hover marks over the panel's own background,
// never over the window's.
class ReportPanel : public QFrame
{
    Q_OBJECT

protected:
    ReportPanel(QWidget *parent, const char *name, const QRect &place);

    // A mouse move over `area` takes the hover mark off `links`.
    void resetOnMouseMove(QWidget *area, QList<LinkLabel *> links);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QHash<QObject *, QList<LinkLabel *>> m_hoverResets;
};
