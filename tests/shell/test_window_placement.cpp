#include "app/PenvaraProgram.h"
#include "platform/ui/HelpWindow.h"
#include "shell/AppFolders.h"
#include "shell/SpreadsheetProbe.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/frmWelcomeToOrvanta.h"
#include "support/RecordingPrompter.h"
#include "support/TestHome.h"

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Screens beside each other, as the offscreen platform is told to make them: one as large as the
// tester's, one to its right, and two smaller than some windows.
namespace {
const char *const kScreens = R"({"screens": [
    {"name": "main", "x": 0, "y": 0, "width": 1280, "height": 1000},
    {"name": "beside", "x": 1280, "y": 0, "width": 1280, "height": 1000},
    {"name": "small", "x": 2560, "y": 0, "width": 640, "height": 480},
    {"name": "tiny", "x": 3200, "y": 0, "width": 480, "height": 320}]})";

QScreen *screenNamed(const QString &name)
{
    for (QScreen *screen : QGuiApplication::screens())
        if (screen->name() == name) return screen;
    return nullptr;
}
} // namespace

class TestWindowPlacement : public QObject
{
    Q_OBJECT

    std::unique_ptr<RecordingPrompter> m_prompter;
    std::unique_ptr<PenvaraProgram> m_app;
    std::unique_ptr<HelpWindow> m_help;

    QWidget *window(const QString &name)
    {
        if (name == QLatin1String("help")) {
            m_help = std::make_unique<HelpWindow>();
            return m_help.get();
        }
        if (name == QLatin1String("online")) return m_app->online();
        return m_app->mainWindow();
    }

private slots:
    void init()
    {
        testhome::fresh();
        AppFolders::CreateAppFolders();
        SpreadsheetProbe::setCheck([] { return false; });
        m_prompter = std::make_unique<RecordingPrompter>();
        m_app = std::make_unique<PenvaraProgram>(nullptr, [](int) {});
    }

    void cleanup()
    {
        m_help.reset();
        m_app.reset();
        m_prompter.reset();
    }

    void opensOnItsScreen_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("screen");
        for (const char *screen : {"main", "beside", "small", "tiny"})
            QTest::addRow("help window, %s screen", screen) << "help" << screen;
        for (const char *screen : {"beside", "small"})
            QTest::addRow("online window, %s screen", screen) << "online" << screen;
        for (const char *screen : {"beside", "tiny"})
            QTest::addRow("main window, %s screen", screen) << "main" << screen;
    }
    // Every window opens wholly inside the available area of its screen, shrunk where it is
    // larger; one of a fixed size that cannot fit keeps its title bar's corner on the screen.
    void opensOnItsScreen()
    {
        QFETCH(QString, window);
        QFETCH(QString, screen);
        QScreen *on = screenNamed(screen);
        QVERIFY(on);
        QWidget *w = this->window(window);
        const QRect area = on->availableGeometry();
        // Where a window manager may put a window it is left to place: below and right of the
        // windows already open, with its middle in the screen's lower right quarter.
        const QPoint middle = area.center() + QPoint(area.width() / 4, area.height() / 4);
        w->move(middle - QPoint(w->width() / 2, w->height() / 2));
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const QRect frame = w->frameGeometry();
        const QString where = QStringLiteral("%1,%2 %3x%4 on %5,%6 %7x%8")
                                  .arg(frame.x())
                                  .arg(frame.y())
                                  .arg(frame.width())
                                  .arg(frame.height())
                                  .arg(area.x())
                                  .arg(area.y())
                                  .arg(area.width())
                                  .arg(area.height());
        QVERIFY2(area.contains(frame.topLeft()), qPrintable(where));
        const QSize least = w->minimumSize() + (frame.size() - w->size());
        if (least.width() <= area.width() && least.height() <= area.height())
            QVERIFY2(area.contains(frame), qPrintable(where));
    }

    void staysWhereTheUserMovedIt_data()
    {
        QTest::addColumn<QString>("window");
        for (const char *window : {"help", "online", "main"})
            QTest::newRow(window) << window;
    }
    // Placed on its first show only: shown again, a window opens where the user last had it.
    void staysWhereTheUserMovedIt()
    {
        QFETCH(QString, window);
        QWidget *w = this->window(window);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const QPoint moved = w->screen()->availableGeometry().topLeft() + QPoint(40, 30);
        QVERIFY(w->pos() != moved);
        w->move(moved);
        w->hide();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(w->pos(), moved);
    }
};

int main(int argc, char *argv[])
{
    QTemporaryDir folder;
    const QString config = folder.filePath(QStringLiteral("screens.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly) || file.write(kScreens) < 0) return 1;
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toUtf8());
    QApplication app(argc, argv);
    TestWindowPlacement test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_window_placement.moc"
