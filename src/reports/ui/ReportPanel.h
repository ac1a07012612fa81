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
    // The panel's green "Show" link at `place` and its red "X" in the top right corner, whose
    // hover marks the panel's background takes away.
    void makeShowAndClose(LinkLabel *&show, const char *showName, const QString &showCaption,
                          const QRect &place, LinkLabel *&close, const char *closeName);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QHash<QObject *, QList<LinkLabel *>> m_hoverResets;
};
