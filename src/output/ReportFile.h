#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

// The four kinds of report file and their on-disk form: the plain form (the balance panel's
// four values, or a report grid in the grid data file's plain form) scrambled whole. A file
// records neither its kind nor whether it is scrambled: the extension alone tells the kind.
class ReportFile
{
public:
    enum class Kind
    {
        Balance,
        Income,
        Expense,
        Transaction
    };

    // Above this a file is taken for something else: a real report is far smaller.
    static constexpr qint64 MaxFileSize = qint64(256) * 1024 * 1024;

    // The kind of the list view by the caption of its report title.
    static Kind listKind(const QString &reportTitle);
    static QString extension(Kind kind);
    static QString openTitle(Kind kind);
    static QString saveTitle(Kind kind);
    static QString defaultName(Kind kind);
    static QString filter(Kind kind);
    // System/Vok/Reports, with a trailing "/".
    static QString folder();

    struct Balance
    {
        QString date;
        QString income;
        QString expense;
        QString balance;
        bool operator==(const Balance &) const = default;
    };
    static QByteArray balancePlainForm(const Balance &values);
    // The first four lines; nullopt when the file has fewer.
    static std::optional<Balance> parseBalance(QByteArrayView plain);

    enum class WriteResult
    {
        Written,
        // The target is the data file or a backup: a report never takes their place.
        ProtectedTarget,
        Failed
    };
    // Scrambles `plain` in memory and writes the file whole, readable by the user only. Where
    // the write failed, *error, when given, takes the system's reason (an errno).
    static WriteResult write(const QString &path, QByteArray plain, int *error = nullptr);

    enum class ReadResult
    {
        Read,
        Missing,
        Unreadable,
        TooLarge
    };
    // Reads the file and unscrambles it in memory into *plain; the file is never written.
    static ReadResult read(const QString &path, QByteArray *plain);

    // The data file, or a backup of it.
    static bool isProtectedTarget(const QString &path);
    // Every report file goes to disk through here: whole or not at all, mode 0600.
    [[nodiscard]] static bool writeWhole(const QString &path, const QByteArray &bytes, int *error = nullptr);
};
