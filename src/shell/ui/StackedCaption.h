#pragma once

#include <QLabel>
#include <QList>

// One caption whose parts stand beside a column of boxes: "Name:", "Note:", "Current Value:".
// The text stays what the window gives (parts split at line breaks or at runs of blanks); each
// part is drawn centred on its own row, since a plain label would stack them tightly.
class StackedCaption : public QLabel
{
public:
    // rowTops: the top of each part's row, in pixels from the label's top; rowHeight: its height.
    StackedCaption(const QString &text, const QList<int> &rowTops, int rowHeight, QWidget *parent);

    QStringList parts() const;
    // Where part i is drawn: on its row, from the left; empty for a part without a row.
    QRect partRect(qsizetype i) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<int> m_rowTops;
    int m_rowHeight;
};
