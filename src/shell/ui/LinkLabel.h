#pragma once

#include <QLabel>

// A label that acts as a button: under the mouse it turns underlined or bold, and its window
// turns it back when the mouse moves over the background.
class LinkLabel : public QLabel
{
    Q_OBJECT

public:
    enum class Hover
    {
        Underline,
        Bold
    };

    LinkLabel(const QString &name, const QString &caption, Hover hover, QWidget *parent = nullptr);

    void setHovered(bool on);
    bool isHovered() const { return m_hovered; }

signals:
    void clicked();
    void mouseMoved();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    Hover m_hover;
    bool m_hovered = false;
    bool m_secondOfDouble = false; // the press was the second click of a double click
};
