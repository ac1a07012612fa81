#pragma once

// The orientation a report is printed in; the print options show it as "Portrait" or
// "Landscape".
enum class PageOrientation
{
    Portrait,
    Landscape
};
