#pragma once

#include <QString>
#include <QWidget>

class IconLabel;
class LinkLabel;
class Penvara;
class QLabel;
class QLineEdit;

// The user types a new password twice and saves it; opened by every Password icon and, on
// the first run, by the start-up.
class frmSetPassword : public QWidget
{
    Q_OBJECT

public:
    explicit frmSetPassword(Penvara &app);
    ~frmSetPassword() override;

    QLineEdit *Text1 = nullptr;
    QLineEdit *Text2 = nullptr;
    QLabel *Label1 = nullptr;
    LinkLabel *lblSaveSetup = nullptr;
    LinkLabel *lblCancelSetup = nullptr;
    IconLabel *HelpImage = nullptr;
    // What the grid's protected save writes as the password line: always empty.
    QString password;

    // Empties the boxes and `password`, shows nothing; true once a password has been saved,
    // so that the grid may write a protected file under a name.
    bool ShowForm();
    bool saved() const { return m_saved; }

public slots:
    void lblSaveSetup_Click();
    void lblCancelSetup_Click();
    void HelpImage_Click();
    void Form_MouseMove();
    // Closing: without a password set, the program ends. False when the window stays.
    bool Form_Unload();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    Penvara &m_app;
    bool m_saved = false;
    bool m_placed = false;
};
