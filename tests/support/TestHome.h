#pragma once

#include <QString>

namespace testhome {
// The program folder of this test ($PENVARA_HOME, which ctest sets per test), emptied.
QString fresh();
// A fixture file below tests/data.
QString dataFile(const QString &name);
} // namespace testhome
