#pragma once

#include <QString>

#include <optional>

class List;

// The display font of the names and notes the user types, kept in the data grid's settings rows
// 6 ("Font Name:") and 7 ("Font Size:"), column 2. Both are empty until the user first sets one.
class UserFont
{
public:
    QString name;
    // As the font panel's size label showed it: "8.25", or "8" from the keyboard-layout panel.
    QString size;

    // Only a font with both rows set is applied.
    bool isSet() const { return !name.isEmpty() && !size.isEmpty(); }

    static UserFont stored(const List &grid);
    // Writes both rows and saves the data file. False when the file was not written; the rows
    // then hold what they held before.
    [[nodiscard]] static bool store(List &grid, const UserFont &font);

    // The largest size the windows take.
    static constexpr double LargestSize = 9;
    // A size text in points, "." as decimal sign whatever the locale; none for a text that is no
    // number, and for sizes no font can take (zero, negative, infinite).
    static std::optional<double> points(const QString &size);
    // The default text form of a size: "8.25", "8".
    static QString sizeText(double points);
};
