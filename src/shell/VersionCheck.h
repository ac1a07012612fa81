#pragma once

#include <QString>

#include <optional>

// Reads the maker's current-version page. The published version is compared as numbers, so that
// an older page (or one that merely starts with our version, like 1.0.80 against 1.0.8) is never
// taken for an upgrade.
class VersionCheck
{
public:
    struct Version
    {
        int major = 0;
        int minor = 0;
        int revision = 0;

        auto operator<=>(const Version &) const = default;
        QString toString() const;
    };

    enum class Outcome
    {
        NoVersionPage, // the text holds no "Current Version: " (IsInternetON "NIJE")
        Current,       // published version is ours or older, or unreadable ("NEMA")
        Newer          // a newer version is published ("IMA")
    };

    struct Result
    {
        Outcome outcome = Outcome::NoVersionPage;
        std::optional<Version> published;
        bool mandatory = false;
    };

    // A page above this size counts as one that could not be loaded.
    static constexpr qint64 MaxPageSize = qint64(1) << 20;

    static Version programVersion();

    // pageText is the page's plain text; see plainText() for an HTML page.
    static Result check(const QString &pageText, const Version &current = programVersion());
    // The version that follows the first "Current Version: " (any case), when it reads as
    // three numbers joined by ".".
    static std::optional<Version> publishedVersion(const QString &pageText);
    static bool isMandatory(const QString &pageText);
    // The text of a page as the reader sees it: markup removed for an HTML page.
    static QString plainText(const QByteArray &body, const QString &contentType);
};
