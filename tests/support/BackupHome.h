#pragma once

#include <QByteArray>
#include <QString>

// A fresh test home holding a data file and an empty backups folder where the program keeps
// them, for the backup and restore tests.
struct BackupHome
{
    QString home;
    QString dataFile;
    QString backups;
    QByteArray dataBytes; // the data file as written, to show it was left alone

    // False when a folder or the data file could not be made.
    bool make(const QString &password, const QString &balance);
};
