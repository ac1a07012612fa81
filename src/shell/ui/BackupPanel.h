#pragma once

#include "shell/RestoreCheck.h"

#include <QWidget>

#include <functional>

class QFrame;
class QLabel;
class QLineEdit;

// The backup window's working area: the two tasks "Save backup file" and "Load backup file" and
// the backup password frame. The window around it (caption, icon strip, close box) hosts it and
// answers restartProgram() and helpRequested().
class BackupPanel : public QWidget
{
    Q_OBJECT

public:
    explicit BackupPanel(QWidget *parent = nullptr);
    ~BackupPanel() override;

    // Where the program folder is and how its folders are made; the shell supplies both.
    void setProgramFolder(const QString &folder) { m_programFolder = folder; }
    void setCreateAppFolders(std::function<void()> create) { m_createAppFolders = std::move(create); }

    QString dataFilePath() const;
    QString backupFolder() const;
    const RestoreCheck &restore() const { return m_restore; }

    // Handlers, named after their controls.
    void savebackup_Click();
    void loadbackup_Click();
    void lblEnter_Click();
    void lblCancel_Click();
    void xitload_Click();
    void imgHelp_Click();

    static QString filter() { return QStringLiteral("Penvara Backups(*.pvbk)"); }
    static QString deviceMessage();
    static QString copyFailedMessage();

signals:
    // The restored data file is in place: start the program again and end this one at once.
    void restartProgram();
    void helpRequested(const QString &topic);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QLabel *makeLink(const QString &name, const QString &text, const QString &toolTip, QWidget *parent);
    void setUnderlined(QLabel *link, bool on);
    void hideFrame();

    QString m_programFolder;
    std::function<void()> m_createAppFolders;
    RestoreCheck m_restore;

    QLabel *m_heading = nullptr;
    QLabel *m_save = nullptr;
    QLabel *m_load = nullptr;
    QFrame *m_frame = nullptr;
    QLabel *m_background = nullptr;
    QLineEdit *m_password = nullptr;
    QLabel *m_enter = nullptr;
    QLabel *m_cancel = nullptr;
    QLabel *m_close = nullptr;
    QLabel *m_help = nullptr;
};
