#include "platform/ui/QtPrompter.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyleOptionTitleBar>
#include <QTemporaryDir>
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

    void openFindsATypedName_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<bool>("byButton"); // Open clicked, else Return pressed
        for (const bool byButton : {false, true}) {
            const char *how = byButton ? "Open" : "Return";
            QTest::addRow("without its extension, %s", how) << "pvtr"
                                                            << "May"
                                                            << "May.pvtr" << byButton;
            QTest::addRow("with it, %s", how) << "pvtr"
                                              << "May.pvtr"
                                              << "May.pvtr" << byButton;
            // The save added the extension to a name with a dot as well; the dialog's own default
            // suffix goes only to a name without one.
            QTest::addRow("a dot in the name, %s", how) << "pvtr"
                                                        << "May.2026"
                                                        << "May.2026.pvtr" << byButton;
            QTest::addRow("a file of the name as typed, %s", how) << "pvtr"
                                                                  << "April.2026"
                                                                  << "April.2026" << byButton;
            QTest::addRow("a backup, %s", how) << "pvbk"
                                               << "before-rent"
                                               << "before-rent.pvbk" << byButton;
        }
    }
    // The open dialog takes a name as it was typed for the save, which added the extension, and
    // answers with the file the save wrote.
    void openFindsATypedName()
    {
        QFETCH(QString, suffix);
        QFETCH(QString, typed);
        QFETCH(QString, opened);
        QFETCH(bool, byButton);
        QTemporaryDir folder;
        for (const char *name : {"May.pvtr", "May.2026.pvtr", "April.2026", "before-rent.pvbk"}) {
            QFile file(folder.filePath(QLatin1String(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QStringList refusals;
        // A refusal comes up as a box over the dialog: it is read and closed.
        QTimer refused;
        connect(&refused, &QTimer::timeout, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                refusals << box->text();
                box->reject();
            }
        });
        refused.start(20);
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            // Typed key by key into the focused box, as the dialog follows each key.
            QApplication::setActiveWindow(dialog);
            name->setFocus();
            name->clear();
            QTest::keyClicks(name, typed);
            if (byButton) {
                auto *buttons = dialog->findChild<QDialogButtonBox *>();
                QVERIFY(buttons && buttons->button(QDialogButtonBox::Open));
                QTest::mouseClick(buttons->button(QDialogButtonBox::Open), Qt::LeftButton);
            } else {
                QTest::keyClick(name, Qt::Key_Return);
            }
            // Still open after a refusal: given up, as the user would cancel.
            if (dialog->isVisible()) dialog->reject();
        });
        QtPrompter prompter;
        Prompter::FileRequest request;
        request.title = QStringLiteral("Open Transaction Report ");
        request.directory = folder.path();
        request.fileName = QStringLiteral("Transaction Report");
        request.filters = {QStringLiteral("Penvara files(*.%1)").arg(suffix)};
        request.defaultSuffix = suffix;
        const std::optional<QString> path = prompter.openFileName(request);
        QVERIFY2(refusals.isEmpty(), qPrintable(refusals.join(QLatin1Char('\n'))));
        QCOMPARE(path, std::optional<QString>(folder.filePath(opened)));
    }
};

QTEST_MAIN(TestQtPrompter)
#include "test_qt_prompter.moc"
