#include "platform/FileOwner.h"
#include "platform/FolderPath.h"
#include "platform/SafeFile.h"
#include "support/StandInUser.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Whose a file is: the user's (the stand-in's where the tests run as root) or root's.
enum class Who
{
    User,
    Root
};

struct Owner
{
    uid_t uid = 0;
    gid_t gid = 0;
    mode_t mode = 0;
};

std::optional<Owner> ownerOf(const QString &path)
{
    struct stat status;
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0) return std::nullopt;
    return Owner{status.st_uid, status.st_gid, mode_t(status.st_mode & 07777)};
}

bool give(const QString &path, Who who)
{
    if (who == Who::Root) return true;
    return OrdinaryUser::own({path});
}

uid_t uidOf(Who who)
{
    return who == Who::Root ? 0 : uid_t(OrdinaryUser::uid());
}
} // namespace

Q_DECLARE_METATYPE(Who)
Q_DECLARE_METATYPE(SafeFile::Link)

// What an ordinary user's writes are, and the words of the commands that the messages give.
class TestFileOwner : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_tmp;

    // A folder of `who`'s, below a folder that the stand-in user can reach.
    QString folderOf(Who who)
    {
        const QString folder =
            m_tmp->path() + (who == Who::Root ? QStringLiteral("/roots") : QStringLiteral("/users"));
        if (!QFileInfo(folder).isDir() && (!makeFolders(folder) || !give(folder, who))) return QString();
        return folder;
    }

private slots:
    void init()
    {
        // The stand-in user passes through it to his own folder.
        m_tmp = passableTemporaryDir(QStringLiteral("penvara-owner-XXXXXX"));
        QVERIFY(m_tmp->isValid());
    }

    // An ordinary user's writes are his and for him alone, whatever the mode of the file he
    // replaces: only root keeps another user's owner and mode.
    void anOrdinaryUsersWritesAreHis()
    {
        if (const QString why = OrdinaryUser::missing(); !why.isEmpty()) QSKIP(qPrintable(why));
        const QString users = folderOf(Who::User);
        const QString target = users + QStringLiteral("/report.pnvrr");
        QVERIFY(writeFileWhole(target, "old"));
        QVERIFY(give(target, Who::User));
        QVERIFY(::chmod(QFile::encodeName(target).constData(), 0640) == 0);
        {
            const OrdinaryUser user;
            QVERIFY(user.ready());
            QVERIFY(writeFileWhole(target, "new"));
            QVERIFY(!FolderPath::make(users + QStringLiteral("/a/b")));
        }
        QCOMPARE(ownerOf(target)->uid, uidOf(Who::User));
        QCOMPARE(int(ownerOf(target)->mode), 0600);
        QCOMPARE(ownerOf(users + QStringLiteral("/a/b"))->uid, uidOf(Who::User));
    }

    // A name of the program's own takes the new file whoever owns the old one there, as what a
    // copy started as root left must not fail that name for ever; the user's data file, which he
    // may have made read-only, keeps its content.
    void onlyTheProgramsOwnNamesReplaceAFileTheUserMayNotWrite_data()
    {
        QTest::addColumn<SafeFile::Link>("link");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("the program's own name") << SafeFile::Link::Replace << true;
        QTest::newRow("the user's data file") << SafeFile::Link::Follow << false;
    }
    void onlyTheProgramsOwnNamesReplaceAFileTheUserMayNotWrite()
    {
        QFETCH(SafeFile::Link, link);
        QFETCH(bool, replaced);
        if (const QString why = OrdinaryUser::missing(); !why.isEmpty()) QSKIP(qPrintable(why));
        const QString target = folderOf(Who::User) + QStringLiteral("/excel.tmp");
        QVERIFY(writeFileWhole(target, "old"));
        // Root's where root stands in for the user's earlier start, else the user's own read-only one.
        if (OrdinaryUser::standsIn()) QVERIFY(::chown(QFile::encodeName(target).constData(), 0, 0) == 0);
        QVERIFY(::chmod(QFile::encodeName(target).constData(), OrdinaryUser::standsIn() ? 0600 : 0400) == 0);
        {
            const OrdinaryUser user;
            QVERIFY(user.ready());
            QCOMPARE(writeFileWhole(target, "new", link), replaced);
        }
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), replaced ? QByteArray("new") : QByteArray("old"));
        QCOMPARE(ownerOf(target)->uid,
                 replaced ? uidOf(Who::User) : uid_t(OrdinaryUser::standsIn() ? 0 : OrdinaryUser::uid()));
    }

    void shellWords_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("typed");
        QTest::newRow("plain") << QStringLiteral("/home/ann/pv/0.pnvr")
                               << QStringLiteral("/home/ann/pv/0.pnvr");
        QTest::newRow("space") << QStringLiteral("/home/ann/my pv") << QStringLiteral("'/home/ann/my pv'");
        QTest::newRow("quote") << QStringLiteral("/home/ann/it's") << QStringLiteral("'/home/ann/it'\\''s'");
        QTest::newRow("dollar") << QStringLiteral("/x/$HOME") << QStringLiteral("'/x/$HOME'");
    }
    void shellWords()
    {
        QFETCH(QString, word);
        QFETCH(QString, typed);
        QCOMPARE(FileOwner::shellWord(word), typed);
    }
};

QTEST_GUILESS_MAIN(TestFileOwner)
#include "test_file_owner.moc"
