#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

// A printed PDF read back with poppler's pdfinfo and pdftotext.
struct PdfFile
{
    // False when the file is missing or poppler could not read it.
    bool read(const QString &path);

    int pages = 0;
    QSizeF pageSizePoints; // of the first page
    bool landscape() const { return pageSizePoints.width() > pageSizePoints.height(); }
    // The text of each page, laid out as on paper (pdftotext -layout).
    QStringList pageTexts;
    // The names of the fonts the file uses (pdffonts), subset prefixes removed.
    QStringList fonts;
    // The non-empty lines of a page, with runs of blanks squeezed to one.
    QStringList lines(int page) const;

    // A word of a page as poppler finds it, in points from the page's top left corner.
    struct Word
    {
        QString text;
        QRectF box;
    };
    // The words of page `page` of the file (pdftotext -bbox), in reading order.
    static QList<Word> words(const QString &path, int page);

    // Dates the file back to a fixed day long past, so that any later write of it shows:
    // isDatedBack is then false.
    static bool dateBack(const QString &path);
    static bool isDatedBack(const QString &path);
};
