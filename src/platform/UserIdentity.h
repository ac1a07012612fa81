#pragma once

#include <QString>

#include <sys/types.h>

// A copy started as root (under sudo) on an ordinary user's program folder. Whoever may write in
// that folder may put links there that lead anywhere: root following them would write, replace or
// remove files that the user himself may not touch. So such a copy becomes the user before it
// touches his folder, and from then on the system itself keeps it to what he may do.
class UserIdentity
{
public:
    // Becomes the user `uid` for good: his supplementary groups, his group and him, real,
    // effective and saved alike, with HOME and the user's names in the environment, so that
    // nothing later can go back to root, and no capability of root's is left. Empty where done;
    // else the system's reason.
    static QString become(uid_t uid);
};
