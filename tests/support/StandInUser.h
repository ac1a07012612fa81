#pragma once

#include <QString>
#include <QStringList>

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

// A folder for the tests' program folders that the stand-in user can reach: the build tree may
// lie below one that only its owner may enter, as root's home is. Empty where none is.
QString openTemporaryBase();
