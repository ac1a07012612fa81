#include "shell/ProgramLock.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using Result = ProgramLock::Result;

class TestProgramLock : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_home = testhome::fresh(); }

    // A bare program folder gets its lock beside the data file; a second copy is refused until
    // the first one lets go.
    void oneCopyAtATime()
    {
        ProgramLock first(m_home);
        QCOMPARE(first.take(), Result::Taken);
        QVERIFY(QFileInfo::exists(m_home + QStringLiteral("/System/Vok/0.pnvr.lock")));
        ProgramLock second(m_home);
        QCOMPARE(second.take(), Result::HeldElsewhere);
        QVERIFY(!second.held());
        first.release();
        QCOMPARE(second.take(), Result::Taken);
    }

    // A copy that runs for hours keeps its folder: the lock grows old, never stale.
    void oldLockOfARunningCopyHolds()
    {
        ProgramLock first(m_home);
        QCOMPARE(first.take(), Result::Taken);
        QFile lock(ProgramLock::lockFile(m_home));
        QVERIFY(lock.open(QIODevice::ReadWrite));
        QVERIFY(lock.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-6 * 3600),
                                 QFileDevice::FileModificationTime));
        lock.close();
        ProgramLock second(m_home);
        QCOMPARE(second.take(), Result::HeldElsewhere);
    }

    // A copy that was killed left its lock behind: the next start takes it over.
    void killedCopysLockIsTakenOver()
    {
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            ProgramLock killed(m_home);
            if (killed.take() == Result::Taken) ::kill(::getpid(), SIGKILL);
            ::_exit(1);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFSIGNALED(status));
        QVERIFY(QFileInfo::exists(ProgramLock::lockFile(m_home)));
        ProgramLock next(m_home);
        QCOMPARE(next.take(), Result::Taken);
    }

    // The program's own restart finds the folder free once the lock this process holds was let
    // go; letting go with no lock held does nothing.
    void releaseHeldFreesTheFolder()
    {
        ProgramLock::releaseHeld();
        ProgramLock running(m_home);
        QCOMPARE(running.take(), Result::Taken);
        ProgramLock::releaseHeld();
        QVERIFY(!running.held());
        QVERIFY(!QFileInfo::exists(ProgramLock::lockFile(m_home)));
        ProgramLock restarted(m_home);
        QCOMPARE(restarted.take(), Result::Taken);
    }

    // A copy whose restart or updater could not be started goes on: it takes its lock back,
    // unless another copy came in between.
    void releasedLockIsTakenBack()
    {
        ProgramLock running(m_home);
        QCOMPARE(running.take(), Result::Taken);
        ProgramLock::releaseHeld();
        QVERIFY(ProgramLock::retakeReleased());
        QVERIFY(running.held());
        ProgramLock second(m_home);
        QCOMPARE(second.take(), Result::HeldElsewhere);

        ProgramLock::releaseHeld();
        QCOMPARE(second.take(), Result::Taken);
        QVERIFY(!ProgramLock::retakeReleased());
        QVERIFY(!running.held());
        second.release();
        // Taken back once, the lock is not taken back again.
        QVERIFY(ProgramLock::retakeReleased());
        running.release();
        QVERIFY(!ProgramLock::retakeReleased());
    }

    // Where no lock can be made, no copy can save either: the program runs without one.
    void noPlaceForALock()
    {
        QFile blocker(m_home + QStringLiteral("/System"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        ProgramLock lock(m_home);
        QCOMPARE(lock.take(), Result::Unavailable);
        QVERIFY(!lock.held());
    }

private:
    QString m_home;
};

QTEST_GUILESS_MAIN(TestProgramLock)
#include "test_program_lock.moc"
