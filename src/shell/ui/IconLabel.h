#pragma once

#include <QIcon>
#include <QLabel>

// A picture that acts as a button: the icon strip's icons and the help icons. It paints its
// icon at the screen's scale and shows a single-line border while pressed.
class IconLabel : public QLabel
{
    Q_OBJECT

public:
    // When the press border goes away again.
    enum class PressBorder
    {
        None,
        UntilMouseUp,
        UntilMouseMove
    };

    explicit IconLabel(const QString &name, const QString &toolTip, QWidget *parent = nullptr);

    void setIcon(const QIcon &icon);
    QIcon icon() const { return m_icon; }
    void setPressBorder(PressBorder mode) { m_pressBorder = mode; }
    PressBorder pressBorder() const { return m_pressBorder; }
    bool hasBorder() const { return m_border; }
    void setBorder(bool on);

signals:
    void clicked();
    void mouseMoved();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QIcon m_icon;
    PressBorder m_pressBorder = PressBorder::UntilMouseUp;
    bool m_border = false;
    bool m_down = false;
};
