/*
 * Reads a PDF back by running poppler's command-line tools and parsing their text output. read
 * takes the page count and page size from pdfinfo, the page texts from pdftotext -layout and the
 * font names from pdffonts, in that order, and stops at the first tool that fails. lines works on
 * the pageTexts that read left. words runs its own pdftotext -bbox on each call. dateBack and
 * isDatedBack share one fixed timestamp to tell whether a file was rewritten.
 */
#include "support/PdfFile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

namespace {
QString run(const QString &program, const QStringList &arguments, bool *ok)
{
    QProcess p;
    p.start(program, arguments);
    *ok = p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return QString::fromUtf8(p.readAllStandardOutput());
}
} // namespace

bool PdfFile::read(const QString &path)
{
    // Reset first, so a failed read leaves no page count or texts from an earlier file.
    pages = 0;
    pageTexts.clear();
    if (!QFileInfo(path).isFile()) return false;
    bool ok = false;
    const QString info = run(QStringLiteral("pdfinfo"), {path}, &ok);
    if (!ok) return false;
    const auto pagesMatch =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
            .match(info);
    // pdfinfo prints e.g. "Pages: 3". Without that line pages stays 0, and the trimming below then
    // drops every page text.
    if (pagesMatch.hasMatch()) pages = pagesMatch.captured(1).toInt();
    const auto sizeMatch = QRegularExpression(QStringLiteral("^Page size:\\s+([\\d.]+) x ([\\d.]+)"),
                                              QRegularExpression::MultilineOption)
                               .match(info);
    // From "Page size: 595.276 x 841.89 pts (A4)" the size becomes 595.276 by 841.89 points.
    if (sizeMatch.hasMatch())
        pageSizePoints = QSizeF(sizeMatch.captured(1).toDouble(), sizeMatch.captured(2).toDouble());
    const QString text =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")}, &ok);
    if (!ok) return false;
    // Pages are separated by form feeds.
    pageTexts = text.split(QLatin1Char('\f'));
    fonts.clear();
    const QString fontTable = run(QStringLiteral("pdffonts"), {path}, &ok);
    if (!ok) return false;
    // After two heading lines, each line starts with the font's name, "ABCDEF+" before a subset.
    for (const QString &line : fontTable.split(QLatin1Char('\n')).mid(2)) {
        const QString name = line.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
        // Keeps the line's first word after its last '+', so "ABCDEF+DejaVuSans" becomes
        // "DejaVuSans". A name without '+' stays whole.
        if (!name.isEmpty()) fonts << name.section(QLatin1Char('+'), -1);
    }
    // pdftotext ends the last page with a form feed too.
    while (pageTexts.size() > pages)
        pageTexts.removeLast();
    return true;
}

QStringList PdfFile::lines(int page) const
{
    QStringList out;
    // Pages are numbered from 1; any other number gives an empty list.
    if (page < 1 || page > pageTexts.size()) return out;
    for (const QString &line : pageTexts.at(page - 1).split(QLatin1Char('\n'))) {
        // simplified also trims, so the layout's column spacing collapses: "Total     12.50"
        // becomes "Total 12.50".
        const QString squeezed = line.simplified();
        if (!squeezed.isEmpty()) out << squeezed;
    }
    return out;
}

QList<PdfFile::Word> PdfFile::words(const QString &path, int page)
{
    bool ok = false;
    // The same number is given as first and last page, so only that page's words come out.
    const QString page1 = QString::number(page);
    const QString xhtml = run(QStringLiteral("pdftotext"),
                              {QStringLiteral("-bbox"), QStringLiteral("-f"), page1, QStringLiteral("-l"),
                               page1, path, QStringLiteral("-")},
                              &ok);
    QList<Word> out;
    if (!ok) return out;
    // Matches only when the four attributes come in this order with plain decimal values.
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    for (auto it = word.globalMatch(xhtml); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QPointF topLeft(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF bottomRight(m.captured(3).toDouble(), m.captured(4).toDouble());
        // The page's own text, with the markup's escapes undone.
        QString text = m.captured(5);
        // &amp; is undone last, so "&amp;lt;" becomes "&lt;" rather than "<".
        text.replace(QLatin1String("&lt;"), QLatin1String("<"))
            .replace(QLatin1String("&gt;"), QLatin1String(">"))
            .replace(QLatin1String("&quot;"), QLatin1String("\""))
            .replace(QLatin1String("&amp;"), QLatin1String("&"));
        out << Word{text, QRectF(topLeft, bottomRight)};
    }
    return out;
}

namespace {
QDateTime longPast()
{
    return QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC);
}
} // namespace

bool PdfFile::dateBack(const QString &path)
{
    QFile file(path);
    // setFileTime needs the file open; opening it read-write leaves its contents as they are.
    return file.open(QIODevice::ReadWrite) && file.setFileTime(longPast(), QFileDevice::FileModificationTime);
}

bool PdfFile::isDatedBack(const QString &path)
{
    // Compared in UTC so the local time zone does not matter; a later write sets a newer time and
    // makes this false.
    return QFileInfo(path).lastModified().toUTC() == longPast();
}
