#pragma once

#include <QString>
#include <QStringList>

// The program's place on disk: its folders, the layout fonts found there and the data file.
// None of these routines removes, empties or overwrites anything, so they are called freely.
class AppFolders
{
public:
    // True for an existing file or folder.
    static bool FileExists(const QString &path);
    // The same answer with and without a trailing "/"; a folder that cannot be listed is missing.
    static bool FolderExists(const QString &path);

    // Makes the missing program folders, adds each layout font file present and creates an
    // empty data file when there is none. Returns the link labels of the layout fonts found,
    // in installation order, for the setup window to show. Failures are passed over.
    static QStringList CreateAppFolders();

    // The program's folders, and its data file, that are there but that this user may not use
    // (enter and write, or write): left so by a copy started as root before, or by hand.
    static QStringList barred();

    // The folders below the program folder, in the order they are made.
    static const QStringList &folders();
};
