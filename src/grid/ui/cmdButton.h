#pragma once

#include <QWidget>

class QLabel;

// The flat push button of the grid's scroll bars: a face in 0xD4D4D4 with a one-pixel border
// that looks raised at rest and sunk while the left button holds it, and a centred caption.
class cmdButton : public QWidget
{
    Q_OBJECT

public:
    explicit cmdButton(QWidget *parent = nullptr);

    QString Caption() const;
    void setCaption(const QString &Besedilo);
    // Raises EnabledIsChanged on every write, also when the state stays. A disabled button takes
    // no mouse input, so the mouse reaches whatever holds it.
    bool buttonEnabled() const { return isEnabled(); }
    void setButtonEnabled(bool NewEnabled);
    bool showsPressed() const { return m_showsPressed; }
    QPoint captionPosition() const;

    // The colour blend of the grid, under the button's own name.
    static qint32 pvAlphaBlend(qint32 clrFirst, qint32 clrSecond, qint32 lAlpha);

signals:
    void Click();
    void KeyDown(int &KeyCode, int &Shift);
    void EnabledIsChanged(bool newValue);
    void MouseDown(int Button, int Shift, double X, double Y);
    void MouseUp(int Button, int Shift, double X, double Y);
    void MouseMove(int Button, int Shift, double X, double Y);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    bool inside(const QPointF &pos) const;
    void placeCaption();

    QLabel *m_lblPolje = nullptr;
    QLabel *m_lblText = nullptr;
    bool m_showsPressed = false;
    bool m_showsRaised = false;
    int m_captionTop = 0;
    int m_captionLeft = 0;
};
