#pragma once

#include <QString>

#include <functional>

// The display-mode switch that landscape pages are printed through. It works out the mode it
// would request and keeps it in DisplayRecord, keeps the last applied mode to complete partial
// requests and the mode to go back to, and writes each requested mode as a line "WxHxBxF" on the
// layout window of the report being printed. It never changes the real screen. One for the
// program's run, kept with the layout windows it writes on.
class ChangeVideoResolution
{
public:
    struct Mode
    {
        qint16 width = 0;
        qint16 height = 0;
        qint16 depth = 0;
        qint16 frequency = 0;
        bool operator==(const Mode &) const = default;
    };
    // What a request sends: the fields-present mask and the four values.
    struct Request
    {
        quint32 fields = 0;
        qint32 width = 0;
        qint32 height = 0;
        qint16 depth = 0;
        qint32 frequency = 0;
        bool operator==(const Request &) const = default;
        QString line() const;
    };
    static constexpr quint32 AllFields = 0x5C0000;

    // Applies a mode; zeros are values the request leaves as they were (see the mode words).
    void ChangeResolution(qint16 width, qint16 height, qint16 depth, qint16 frequency);
    // Stores in LastResolution the values that the mode word changes.
    void RememberResolution(qint16 width, qint16 height, qint16 depth, qint16 frequency, const QString &mode);
    // Goes back to the mode saved before the switch.
    void RestoreResolution();
    // Reads the display's current mode into SavedResolution.
    void saveCurrentMode();

    Mode LastResolution;
    Mode SavedResolution;
    Request DisplayRecord;

    // Where the line of each request goes: the layout window of the current report kind.
    void setTextOutput(std::function<void(const QString &)> output) { m_output = std::move(output); }
    // The current display mode; the primary screen's unless a test gives one.
    void setModeQuery(std::function<Mode()> query) { m_query = std::move(query); }
    static Mode primaryScreenMode();

private:
    std::function<void(const QString &)> m_output;
    std::function<Mode()> m_query;
};
