#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <sys/types.h>
#include <utility>

// This user in the test; where the tests run as root, who may read and write any file, the user
// "nobody" stands in for an ordinary user, so that the files and folders that this user may not
// touch exist, and so that what root does in an ordinary user's folder can be shown.
class OrdinaryUser
{
public:
    static bool standsIn();
    // Why no start can stand in for an ordinary user here; empty where one can.
    static QString missing();
    // Makes `paths` the stand-in user's (nothing to do where no one stands in).
    static bool own(const QStringList &paths);
    // This user's numbers: the stand-in's where one stands in (-1 where there is none), else the
    // tests' own user's.
    static int uid();
    static int gid();

    // Becomes this user for as long as it lives.
    OrdinaryUser();
    ~OrdinaryUser();
    OrdinaryUser(const OrdinaryUser &) = delete;
    OrdinaryUser &operator=(const OrdinaryUser &) = delete;
    bool ready() const { return m_switched || !standsIn(); }

private:
    bool m_switched = false;
};

// Groups but root's with exactly `members` users but root as members, by the group's list or as
// their own group: each group's number with its members.
QList<std::pair<gid_t, QList<uid_t>>> groupsWithMembers(int members);

// A new temporary folder `name` ("penvara-x-XXXXXX") below openTemporaryBase() where there is one,
// that everyone may pass through (0755), for tests that make both users' files in it; invalid
// where it could not be made so.
std::unique_ptr<QTemporaryDir> passableTemporaryDir(const QString &name);

// Makes `path` (absolute) with whatever folders above it are missing, each 0755 whatever the
// umask, so that a test's own folders are root's or the user's alone until the test says
// otherwise.
bool makeFolders(const QString &path);

// A folder for the tests' program folders that the stand-in user can reach: the build tree may
// lie below one that only its owner may enter, as root's home is. Empty where none is.
QString openTemporaryBase();

// A program folder of the ordinary user's (the stand-in's where the tests run as root), where
// that user can reach it, made below `base` (where none is given, a temporary folder the
// stand-in can enter). It is $PENVARA_HOME for as long as it lives, and goes with all below it,
// whatever modes a test gave them.
class UsersHome
{
public:
    explicit UsersHome(const QString &base = QString());
    ~UsersHome();
    UsersHome(const UsersHome &) = delete;
    UsersHome &operator=(const UsersHome &) = delete;
    bool ready() const { return m_ready; }
    QString path() const { return m_tmp->path(); }
    // Gives the user all that the tests wrote in his folder as root: the program's start as
    // root runs as him, and so makes nothing of root's there.
    bool giveAll() const;
    // Why the user's own start cannot be shown here; empty where it can.
    static QString missing();

private:
    QByteArray m_kept;
    std::optional<QTemporaryDir> m_tmp;
    bool m_ready = false;
};
