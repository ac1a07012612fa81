#pragma once

#include <QWidget>

class IconLabel;
class LinkLabel;
class Penvara;
class QEventLoop;
class QLabel;
class QLineEdit;

// Asks for the user's password at every start and for protected grid files the grid loads.
class frmPassword : public QWidget
{
    Q_OBJECT

public:
    explicit frmPassword(Penvara &app);
    ~frmPassword() override;

    QLineEdit *Text1 = nullptr;
    QLabel *Label1 = nullptr;
    LinkLabel *lblSaveSetup = nullptr;
    LinkLabel *lblCancelSetup = nullptr;
    IconLabel *HelpImage = nullptr;
    QLabel *waitreportimage = nullptr;

    // Whether a protected grid file with this password line may be loaded. Waits, modally,
    // unless the line is the no-password value or matches the emptied box.
    bool ShowForm(const QString &iPassword);
    // The start-up's show: waits for the current password, or accepts at once when none is set.
    void startupShow();

    bool accepted() const { return m_accepted; }
    QString expectedPassword() const { return m_expected; }
    int failures() const;

    // Dressed as the "Please wait..." box while a report is built, and back.
    void dressAsWaitBox();
    void dressBack();

    static QString designCaption();

public slots:
    void lblSaveSetup_Click();
    void lblCancelSetup_Click();
    void HelpImage_Click();
    void Form_MouseMove();
    // The close box: false when the window stays.
    bool Form_Unload();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void accept();
    void resetToDesign();

    Penvara &m_app;
    QString m_expected;
    bool m_accepted = false;
    QEventLoop *m_loop = nullptr;
};
