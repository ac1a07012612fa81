#include "shell/SpreadsheetProbe.h"

#include "platform/SafeFile.h"
#include "shell/ProgramFolder.h"

#include <QProcess>
#include <QStandardPaths>

namespace {
SpreadsheetProbe::Check &check()
{
    static SpreadsheetProbe::Check c;
    return c;
}

const char kXlsxMime[] = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";
} // namespace

void SpreadsheetProbe::setCheck(Check c)
{
    check() = std::move(c);
}

bool SpreadsheetProbe::desktopCanOpenWorkbooks()
{
    for (const char *program : {"libreoffice", "soffice", "gnumeric"}) {
        if (!QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty()) return true;
    }
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgOpen.isEmpty() || xdgMime.isEmpty()) return false;
    QProcess query;
    query.start(xdgMime,
                {QStringLiteral("query"), QStringLiteral("default"), QString::fromLatin1(kXlsxMime)});
    if (!query.waitForFinished(3000)) {
        query.kill();
        query.waitForFinished(1000);
        return false;
    }
    if (query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0) return false;
    const QString desktop = QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
    if (!desktop.endsWith(QLatin1String(".desktop"))) return false;
    return !QStandardPaths::locate(QStandardPaths::ApplicationsLocation, desktop).isEmpty();
}

QString SpreadsheetProbe::markerName()
{
    return QStringLiteral("/System/Temp/excel.tmp");
}

bool SpreadsheetProbe::run()
{
    const bool available = check() ? check()() : desktopCanOpenWorkbooks();
    if (available) return true;
    // Nothing reads the marker. Written or not, the answer is "not available", on which the
    // export refuses with its own message: the user hears of it there. The log says why the
    // marker is missing.
    // The name is the program's own: a link found in its place is replaced, never written through.
    const QString marker = ProgramFolder::file(markerName());
    if (!writeFileWhole(marker, MarkerText, SafeFile::Link::Replace))
        qWarning("%s could not be written", qUtf8Printable(marker));
    return false;
}
