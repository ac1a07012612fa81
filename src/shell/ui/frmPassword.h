#pragma once

#include "shell/ui/PasswordWindow.h"

class QEventLoop;
class QLabel;

// Asks for the user's password at every start and for protected grid files the grid loads.
class frmPassword : public PasswordWindow
{
    Q_OBJECT

public:
    explicit frmPassword(Penvara &app);
    ~frmPassword() override;

    QLabel *waitreportimage = nullptr;

    // Whether a protected grid file with this password line may be loaded. Waits, modally,
    // unless the line is the no-password value or matches the emptied box.
    bool ShowForm(const QString &iPassword);
    // The start-up's show: waits for the current password, or accepts at once when none is set.
    void startupShow();

    bool accepted() const { return m_accepted; }
    QString expectedPassword() const { return m_expected; }
    // Wrong passwords typed so far; the box's tool tip shows the count.
    int failures() const { return m_failures; }

    // Dressed as the "Please wait..." box while a report is built, and back.
    void dressAsWaitBox();
    void dressBack();
    bool dressedAsWaitBox() const;

public slots:
    void lblSaveSetup_Click() override;
    void lblCancelSetup_Click() override;
    // The close box: false when the window stays.
    bool Form_Unload() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void accept();
    void resetToDesign();
    void setFailures(int count);

    QString m_expected;
    int m_failures = 0;
    bool m_accepted = false;
    QEventLoop *m_loop = nullptr;
};
