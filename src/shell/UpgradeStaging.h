#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The upgrade's files are downloaded into a staging folder below System/Temp, each checked
// (present, long enough, signed by the release key) and put in place in the program folder only
// when all of them passed, so a failed or tampered download never changes what the program runs.
class UpgradeStaging
{
public:
    struct File
    {
        QString sourceName;      // appended to the upgrade folder's address
        QString targetRelative;  // below the program folder
        qint64 minimumSize;      // shorter counts as an interrupted download
        QString progressCaption; // shown once the file is in
    };

    enum class Check
    {
        Passed,
        Missing,
        Short,
        BadSignature
    };

    static const QList<File> &files();
    static QString signatureSuffix() { return QStringLiteral(".sig"); }

    explicit UpgradeStaging(const QString &programFolder);

    QString folder() const;
    // An empty staging folder; leftovers of an earlier attempt are removed.
    bool prepare();
    QString stagedPath(int index) const;
    QString stagedSignaturePath(int index) const;
    QString targetPath(int index) const;
    QString updaterPath() const { return targetPath(0); }

    Check check(int index, const QByteArray &publicKey);
    // Moves every staged file to its target; refused unless every file passed its check since
    // the last prepare(). The updater is made executable.
    bool commit();
    void discard();

private:
    QString m_programFolder;
    QList<bool> m_passed;
};
