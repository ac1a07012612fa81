#pragma once

#include <QString>

// The folder the program keeps its files below: $PENVARA_HOME when set, else the folder of the
// executable. No trailing separator.
QString programFolder();
