#pragma once

#include "shell/ui/ChromeWindow.h"

class QLabel;

// The start window: its load step is the start-up; afterwards the icon menu.
class frmMain : public ChromeWindow
{
    Q_OBJECT

public:
    explicit frmMain(Penvara &app);

    QLabel *LabelVersion = nullptr;

    QString helpTopic() const override;

    // The start-up.
    void Form_Load();
    // Shows the Online window when it is hidden; the Online icons of every window come here.
    void ImageOnline_Click() override;
    // The start-up's and the password window's showing of the Online window, which only an
    // update address to check calls for.
    void showOnlineForCheck();
    // Fills `MachineName` with this computer's name; the result is always 0.
    int NameOfPC(QString &MachineName) const;

private:
    // A data file that could not be kept safe ends the start-up before anything saves over it.
    void endWithUntouchedDataFile(const QString &why, const QString &dataFile);
    // The data file is there but may not be opened: the user learns whose it is and how to have
    // it back, and the program ends without touching it.
    void endWithUnopenedDataFile(const QString &dataFile, int error);
    // Folders and files of the program that this user may not use: named, and passed over.
    void warnBarred(const QStringList &barred);
    // Tells where the data file as it was is kept, and what the program does now.
    void warnDataFileKept(const QString &what, const QString &copy, const QString &next);
};
