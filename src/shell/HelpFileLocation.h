#pragma once

#include <QString>

// The compiled help file: always "Penvara.qch" in the program folder, never looked for elsewhere.
QString helpFilePath();
