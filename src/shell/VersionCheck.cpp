#include "shell/VersionCheck.h"

#include <QRegularExpression>
#include <QTextDocumentFragment>

namespace {
const QString versionMarker = QStringLiteral("Current Version: ");
const QString mandatoryMarker = QStringLiteral("Importance: Mandatory");
} // namespace

QString VersionCheck::Version::toString() const
{
    return QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(revision);
}

VersionCheck::Version VersionCheck::programVersion()
{
    return {PENVARA_VERSION_MAJOR, PENVARA_VERSION_MINOR, PENVARA_VERSION_REVISION};
}

std::optional<VersionCheck::Version> VersionCheck::publishedVersion(const QString &pageText)
{
    const qsizetype at = pageText.indexOf(versionMarker, 0, Qt::CaseInsensitive);
    if (at < 0) return std::nullopt;
    // Anchored right after the marker; a fourth number or a letter glued to the revision makes
    // the text something other than a version, and such a page offers nothing. A full stop that
    // ends the sentence is fine.
    static const QRegularExpression pattern(
        QStringLiteral("(\\d{1,9})\\.(\\d{1,9})\\.(\\d{1,9})(?!\\w|\\.\\d)"));
    const QRegularExpressionMatch m =
        pattern.match(pageText, at + versionMarker.size(), QRegularExpression::NormalMatch,
                      QRegularExpression::AnchorAtOffsetMatchOption);
    if (!m.hasMatch()) return std::nullopt;
    return Version{m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()};
}

bool VersionCheck::isMandatory(const QString &pageText)
{
    return pageText.contains(mandatoryMarker, Qt::CaseInsensitive);
}

VersionCheck::Result VersionCheck::check(const QString &pageText, const Version &current)
{
    Result result;
    if (!pageText.contains(versionMarker, Qt::CaseInsensitive)) return result;
    result.published = publishedVersion(pageText);
    result.mandatory = isMandatory(pageText);
    result.outcome = result.published && *result.published > current ? Outcome::Newer : Outcome::Current;
    return result;
}

QString VersionCheck::plainText(const QByteArray &body, const QString &contentType)
{
    const QString text = QString::fromUtf8(body);
    if (!contentType.contains(QLatin1String("html"), Qt::CaseInsensitive)) return text;
    // toPlainText turns non-breaking spaces into blanks, so "Current&nbsp;Version:" still reads.
    return QTextDocumentFragment::fromHtml(text).toPlainText();
}
