#pragma once

#include <QWidget>

class IconLabel;
class LinkLabel;
class Penvara;
class QLabel;
class QLineEdit;

// What the window asking for the password and the one setting it share: the box and its
// caption, the save and close links, the help icon, the painted background and the close rule.
class PasswordWindow : public QWidget
{
    Q_OBJECT

public:
    QLineEdit *Text1 = nullptr;
    QLabel *Label1 = nullptr;
    LinkLabel *lblSaveSetup = nullptr;
    LinkLabel *lblCancelSetup = nullptr;
    IconLabel *HelpImage = nullptr;

    static QString designCaption();

public slots:
    virtual void lblSaveSetup_Click() = 0;
    virtual void lblCancelSetup_Click() = 0;
    void HelpImage_Click();
    void Form_MouseMove();
    // The close box: false when the window stays.
    virtual bool Form_Unload() = 0;

protected:
    // `type` is Qt::Dialog or Qt::Window; the size is in twips.
    PasswordWindow(Penvara &app, Qt::WindowType type, const QString &name, int width, int height);

    // The save link under `saveCaption`, the close link and the help icon, in that order.
    void makeLinks(const QString &saveCaption, const QRect &save, const QRect &cancel, const QRect &help);

    void closeEvent(QCloseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

    Penvara &m_app;
};
