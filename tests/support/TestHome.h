#pragma once

#include <QString>

namespace testhome {
// The program folder of this test ($PENVARA_HOME, which ctest sets per test), emptied.
QString fresh();
// A fixture file below tests/data.
QString dataFile(const QString &name);
// `path`, where making a folder stopped, as the start names it: the making goes one name at a
// time through what it opened, and so names the folder that `path` lies in where it really lies,
// every link resolved.
QString stopNamed(const QString &path);
} // namespace testhome
