#include "platform/ui/QtPrompter.h"

#include <QApplication>
#include <QFontDatabase>
#include <QMessageBox>
#include <QStyleOptionTitleBar>
#include <QTimer>
#include <QtTest>

class TestQtPrompter : public QObject
{
    Q_OBJECT

private slots:
    // A short message without an icon makes a narrow box; a title bar of its width must still
    // show the whole title beside the window icon and buttons, whatever they take.
    void titleShowsWhole_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::newRow("short notice") << "Transaction Saved" << QString();
        QTest::newRow("longer title") << "Saved"
                                      << "Backup was not saved!";
    }

    void titleShowsWhole()
    {
        QFETCH(QString, text);
        QFETCH(QString, title);
        QRect shown;
        QString shownTitle;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            shown = box->geometry();
            shownTitle = box->windowTitle();
            box->accept();
        });
        QtPrompter prompter;
        Prompter::Message message;
        message.text = text;
        message.title = title;
        prompter.ask(message);
        QVERIFY(shown.isValid());

        QStyleOptionTitleBar bar;
        bar.rect = QRect(0, 0, shown.width(), 24);
        bar.text = shownTitle;
        bar.titleBarFlags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                            Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint |
                            Qt::WindowMinMaxButtonsHint;
        const QRect label =
            QApplication::style()->subControlRect(QStyle::CC_TitleBar, &bar, QStyle::SC_TitleBarLabel);
        QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
        font.setBold(true);
        QVERIFY2(label.width() >= QFontMetrics(font).horizontalAdvance(shownTitle),
                 qPrintable(QStringLiteral("%1 px wide").arg(shown.width())));
    }
};

QTEST_MAIN(TestQtPrompter)
#include "test_qt_prompter.moc"
