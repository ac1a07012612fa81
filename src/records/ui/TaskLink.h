#pragma once

#include <QLabel>

// A label that acts as a button: a click runs its task, the mouse over it underlines it, and
// the background it sits on takes the underline off again (resetUnderline).
class TaskLink : public QLabel
{
    Q_OBJECT

public:
    TaskLink(const QString &objectName, const QString &caption, QWidget *parent);

    bool isUnderlined() const { return font().underline(); }
    void setUnderlined(bool on);
    // Takes the underline off every link below `area`.
    static void resetUnderline(QWidget *area);

signals:
    void clicked();

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};
