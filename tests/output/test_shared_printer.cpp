/*
 * Tests the shared printer used where no printer is installed, where it falls back to a PDF
 * printer. Each print must get its own output file, either from a save dialog asked through the
 * Prompter or from the printer dialog that a DialogPrint scope opens. RecordingPrompter scripts
 * the answers and records every request. RealDialogs swaps in the real Qt prompter for the one
 * test that drives Qt's printer dialog from a zero-delay timer. Because SharedPrinter::printer()
 * hands back one object for the whole run, init clears its output file before every test. Further
 * tests cover refusing the data file and backups as output, the "Printed to" notice, and
 * PrintDocument leaving an earlier file untouched when a document is aborted or never finished.
 */
#include "output/ui/PrintDocument.h"
#include "output/ui/SharedPrinter.h"
#include "platform/ui/QtPrompter.h"
#include "shell/ProgramFolder.h"
#include "support/PdfFile.h"
#include "support/RecordingPrompter.h"
#include "support/TestHome.h"
#include "support/UserHome.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest>

namespace {
// The program's own dialogs answer, for as long as this lives.
class RealDialogs
{
public:
    // Installs the member prompter as the global instance, and the destructor removes it, so real
    // dialogs answer only while this object is in scope.
    RealDialogs() { Prompter::setInstance(&m_prompter); }
    ~RealDialogs() { Prompter::setInstance(nullptr); }
    // A copy would install and clear the same global a second time, so the first destructor would
    // leave the other copy's dialogs without an instance.
    RealDialogs(const RealDialogs &) = delete;
    RealDialogs &operator=(const RealDialogs &) = delete;

private:
    QtPrompter m_prompter;
};

// The working folder moved for as long as this lives.
class WorkingFolder
{
public:
    // The current folder is stored in the initialiser list, before setCurrent moves it, so the
    // destructor can go back to it even when the test fails part-way.
    explicit WorkingFolder(const QString &path) : m_kept(QDir::currentPath()) { QDir::setCurrent(path); }
    ~WorkingFolder() { QDir::setCurrent(m_kept); }
    // A copy would restore the kept folder twice, which could undo a later move made by another
    // WorkingFolder.
    WorkingFolder(const WorkingFolder &) = delete;
    WorkingFolder &operator=(const WorkingFolder &) = delete;

private:
    QString m_kept;
};
} // namespace

// The shared printer where no printer is installed, and the one-document-per-run rule that
// every printing window relies on.
class TestSharedPrinter : public QObject
{
    Q_OBJECT

private:
    // A file that cannot be opened reads as an empty array. A missing file therefore fails every
    // comparison against the expected text instead of aborting the test.
    static QByteArray contents(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    // QtTest runs this before every test function. The printer is one shared object, so a file
    // chosen in one test would otherwise be used for the next.
    void init()
    {
        // Nothing chosen in the printer dialog: the printer as at start.
        SharedPrinter::printer().setOutputFileName(QString());
    }

    void noPrinterMakesThePdfPrinterTheDefault()
    {
        QCOMPARE(SharedPrinter::deviceName(), QStringLiteral("PDF"));
        QCOMPARE(SharedPrinter::printer().outputFormat(), QPrinter::PdfFormat);
        // Equal addresses show that printer() returns the same object on every call, which is why
        // init and the DialogPrint scopes have to reset its file.
        QCOMPARE(&SharedPrinter::printer(), &SharedPrinter::printer());
    }

    void pdfPrinterAsksForTheFile()
    {
        RecordingPrompter prompter;
        const QString chosen = testhome::fresh() + QStringLiteral("/mine.pdf");
        prompter.answerFile(chosen);
        // A scripted answer that already ends in ".pdf" comes back unchanged as the output file.
        QCOMPARE(SharedPrinter::outputFile(QStringLiteral("Balance Report")), std::optional<QString>(chosen));
        QCOMPARE(prompter.fileRequests.size(), 1);
        const Prompter::FileRequest &request = prompter.fileRequests.first();
        QCOMPARE(request.fileName, QStringLiteral("Balance Report.pdf"));
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // The save dialog opens in the documents folder when that exists as a folder, and
        // otherwise in the home folder.
        QCOMPARE(request.directory, QFileInfo(documents).isDir() ? documents : QDir::homePath());
        QCOMPARE(request.filters, QStringList{QStringLiteral("PDF Document (*.pdf)")});
        // The save dialog itself is asked to confirm replacing an existing file.
        QVERIFY(request.confirmOverwrite);

        // Cancelled: nothing to print to. Each print asks again; nothing stays on the printer.
        QCOMPARE(SharedPrinter::outputFile(QStringLiteral("Chart Report")), std::nullopt);
        // The second request offers the new document's name, not the file chosen for the first
        // one.
        QCOMPARE(prompter.fileRequests.last().fileName, QStringLiteral("Chart Report.pdf"));
        // Neither the earlier answer nor the cancel left a file name on the shared printer.
        QVERIFY(SharedPrinter::printer().outputFileName().isEmpty());

        QCOMPARE(SharedPrinter::deviceName(), QStringLiteral("PDF"));
    }

    // The ".pdf" check ignores case, so "May.PDF" is kept as typed. Any other suffix, as in the
    // last row, gets ".pdf" added after it.
    void pdfNameTakesItsExtension_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("typed with it") << "May.pdf"
                                       << "May.pdf";
        QTest::newRow("typed with it, upper case") << "May.PDF"
                                                   << "May.PDF";
        QTest::newRow("no extension") << "May"
                                      << "May.pdf";
        QTest::newRow("another extension") << "May.2026"
                                           << "May.2026.pdf";
    }

    // A PDF is named as one, and a file of that name is replaced only after a question that
    // names it; the dialog's own question was about the name as typed.
    void pdfNameTakesItsExtension()
    {
        // In each row, typed is what the save dialog returns and written is the path outputFile
        // must produce from it.
        QFETCH(QString, typed);
        QFETCH(QString, written);
        const QString folder = testhome::fresh();
        const QString path = folder + QLatin1Char('/') + written;
        RecordingPrompter prompter;
        prompter.answerFile(folder + QLatin1Char('/') + typed);
        // The first call runs with no file at the path, so no question is asked.
        QCOMPARE(SharedPrinter::outputFile(QStringLiteral("Balance Report")), std::optional<QString>(path));
        QVERIFY(prompter.messages.isEmpty());

        {
            // An existing file at the final path, so the second call meets a name clash.
            QFile earlier(path);
            QVERIFY(earlier.open(QIODevice::WriteOnly));
            earlier.write("the user's earlier file");
        }
        // A second question is expected only where ".pdf" was appended. Where typed equals
        // written, the dialog has already asked about that exact name.
        const bool asked = typed != written;
        prompter.answerFile(folder + QLatin1Char('/') + typed);
        // The answer is queued for the overwrite question that the appended name causes.
        prompter.answer(Prompter::Answer::No);
        const std::optional<QString> declined = SharedPrinter::outputFile(QStringLiteral("Balance Report"));
        QCOMPARE(prompter.messages.size(), asked ? 1 : 0);
        // In rows where the typed name was kept, the dialog's own confirmation covered it, so
        // nothing further is checked.
        if (!asked) return;
        QCOMPARE(declined, std::nullopt);
        // The question names the full written path, for example folder + "/May.pdf" when "May" was
        // typed.
        QVERIFY(prompter.last().text.contains(path));
        QCOMPARE(prompter.last().buttons, Prompter::Buttons::YesNo);
        // Declining returns nullopt and leaves the earlier file's bytes as they were.
        QCOMPARE(contents(path), QByteArray("the user's earlier file"));

        prompter.answerFile(folder + QLatin1Char('/') + typed);
        // With Yes, outputFile returns the path. Replacing the file is left to whatever prints
        // there.
        prompter.answer(Prompter::Answer::Yes);
        QCOMPARE(SharedPrinter::outputFile(QStringLiteral("Balance Report")), std::optional<QString>(path));
    }

    // One row prints through the dialog's file and one abandons the print after the dialog was
    // accepted. Both must leave the printer clean.
    void printerDialogsFileServesThatPrintAlone_data()
    {
        QTest::addColumn<bool>("printed");
        QTest::newRow("printed") << true;
        QTest::newRow("declined after the dialog") << false;
    }

    void printerDialogsFileServesThatPrintAlone()
    {
        QFETCH(bool, printed);
        RecordingPrompter prompter;
        const QString chosen = testhome::fresh() + QStringLiteral("/chosen.pdf");
        {
            // The DialogPrint scope owns the printer dialog's choice. Its end clears whatever file
            // the dialog set.
            SharedPrinter::DialogPrint print(QStringLiteral("Chart Report"));
            // The scripted printer-dialog answer accepts the dialog and carries chosen as the file
            // to print to.
            prompter.answerPrinter({true, {}, {}, chosen});
            QVERIFY(print.choosePrinter({}));
            // Choosing a file in the dialog keeps the PDF device; only the output file changes.
            QCOMPARE(SharedPrinter::deviceName(), QStringLiteral("PDF"));
            // The print that the dialog started goes there without asking.
            if (printed)
                QCOMPARE(SharedPrinter::outputFile(QStringLiteral("Chart Report")),
                         std::optional<QString>(chosen));
            // The dialog's file served the print, so no save dialog was requested.
            QVERIFY(prompter.fileRequests.isEmpty());
        }
        // Any later print asks for its own file, offering its own name.
        QVERIFY(SharedPrinter::printer().outputFileName().isEmpty());
        QCOMPARE(SharedPrinter::deviceName(), QStringLiteral("PDF"));
        // No file answer is scripted this time, so the request comes back empty. The single
        // recorded request shows that it asked.
        QCOMPARE(SharedPrinter::outputFile(QStringLiteral("Transaction Report")), std::nullopt);
        QCOMPARE(prompter.fileRequests.size(), 1);
        QCOMPARE(prompter.fileRequests.first().fileName, QStringLiteral("Transaction Report.pdf"));
        QVERIFY(prompter.fileRequests.first().confirmOverwrite);
    }

    // Four rows: a documents folder present or missing, combined with OK or Cancel in the real
    // dialog.
    void printerDialogOffersTheDocumentsFolder_data()
    {
        QTest::addColumn<bool>("documents");
        QTest::addColumn<bool>("accept");
        QTest::newRow("documents folder, OK") << true << true;
        QTest::newRow("documents folder, Cancel") << true << false;
        QTest::newRow("no documents folder, OK") << false << true;
        QTest::newRow("no documents folder, Cancel") << false << false;
    }

    // Qt's own printer dialog, for a program started from a folder in the home folder (as from
    // a clone), where Qt would offer a file: "Print to File" shows the document's file in the
    // documents folder, or in the home folder where there is none. OK prints there; Cancel leaves
    // the PDF printer that asks for its file.
    void printerDialogOffersTheDocumentsFolder()
    {
        QFETCH(bool, documents);
        QFETCH(bool, accept);
        // Only rows with documents set use home.documents() as the expected folder.
        const UserHome home(documents);
        // A starting folder inside the home folder, standing for a run from a clone.
        const QString startedIn = home.path() + QStringLiteral("/clone");
        QVERIFY(QDir().mkpath(startedIn));
        // The working folder is moved there because that is where Qt would otherwise put its
        // default file. The check after the scope confirms nothing was written there.
        const WorkingFolder working(startedIn);
        // Expected file in the dialog, for example home + "/Documents-like folder" + "/Chart
        // Report.pdf" when documents is true, and home + "/Chart Report.pdf" when it is false.
        const QString offered =
            (documents ? home.documents() : home.path()) + QStringLiteral("/Chart Report.pdf");
        // Without this the recording prompter would answer. Here choosePrinter must show Qt's real
        // QPrintDialog.
        const RealDialogs dialogs;
        QString shown;
        // choosePrinter blocks in the dialog's own event loop, and a zero-delay timer fires inside
        // it once the modal dialog is active. The references it captures stay valid because the
        // dialog closes before this function returns.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            // The line edit is looked up by its object name. If it is absent, shown stays empty
            // and the comparison below fails.
            if (auto *file = dialog->findChild<QLineEdit *>(QStringLiteral("filename"))) shown = file->text();
            if (accept)
                dialog->accept();
            else
                dialog->reject();
        });
        {
            SharedPrinter::DialogPrint print(QStringLiteral("Chart Report"));
            // choosePrinter reports whether the dialog was accepted.
            QCOMPARE(print.choosePrinter({}), accept);
            QCOMPARE(shown, offered);
            // Only OK keeps the offered file on the printer; Cancel leaves none, so the PDF
            // printer asks for its file later.
            QCOMPARE(SharedPrinter::printer().outputFileName(), accept ? offered : QString());
            QCOMPARE(SharedPrinter::deviceName(), QStringLiteral("PDF"));
        }
        QVERIFY(SharedPrinter::printer().outputFileName().isEmpty());
        QCOMPARE(SharedPrinter::deviceName(), QStringLiteral("PDF"));
        // Nothing was written into the folder the program was started from.
        QVERIFY(QDir(startedIn).isEmpty());
    }

    void dataFileIsNoPrintOutput_data()
    {
        // How the file to print to is reached (the printer dialog's "Print to File" or the PDF
        // printer's save dialog), and the name given there, from the program folder.
        QTest::addColumn<bool>("inDialog");
        // given is the path after the home folder as entered. refused is the path the refusal
        // message must name.
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("refused");
        // The message names the path as given, not as resolved: the link rows expect the link's
        // name and the roundabout row keeps its ".." and ".".
        QTest::newRow("dialog: the data file") << true << "/System/Vok/0.pnvr"
                                               << "/System/Vok/0.pnvr";
        QTest::newRow("dialog: a link to it") << true << "/link.pdf"
                                              << "/link.pdf";
        QTest::newRow("dialog: by a roundabout name") << true << "/System/Temp/../Vok/./0.pnvr"
                                                      << "/System/Temp/../Vok/./0.pnvr";
        QTest::newRow("dialog: a backup") << true << "/System/Vok/Backups/May.pvbk"
                                          << "/System/Vok/Backups/May.pvbk";
        QTest::newRow("dialog: a link to a backup") << true << "/backup.pdf"
                                                    << "/backup.pdf";
        QTest::newRow("save dialog: the data file") << false << "/System/Vok/0.pnvr"
                                                    << "/System/Vok/0.pnvr";
        QTest::newRow("save dialog: a link to it") << false << "/link.pdf"
                                                   << "/link.pdf";
        // A link typed without an extension is refused under the name with ".pdf" appended, the
        // same name outputFile would have produced.
        QTest::newRow("save dialog: a link, typed without .pdf") << false << "/link"
                                                                 << "/link.pdf";
    }

    // The data file (or a backup) never becomes a PDF, even when the user answers every
    // question with Yes: the print is refused before anything is written, and he is told.
    void dataFileIsNoPrintOutput()
    {
        QFETCH(bool, inDialog);
        QFETCH(QString, given);
        QFETCH(QString, refused);
        const QString home = testhome::fresh();
        // Temp is created so that the roundabout name through System/Temp/.. can resolve.
        QVERIFY(QDir().mkpath(home + QStringLiteral("/System/Temp")));
        QVERIFY(QDir().mkpath(home + QStringLiteral("/System/Vok/Backups")));
        const QByteArray data("#@#\r\n\r\nthe user's data");
        // The data file and a backup hold identical bytes, and both are checked unchanged at the
        // end.
        for (const QString &file :
             {ProgramFolder::dataFile(), home + QStringLiteral("/System/Vok/Backups/May.pvbk")}) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(data);
        }
        // Links with ".pdf" names point at the data file and the backup, so the refusal cannot
        // rest on the extension alone.
        QVERIFY(QFile::link(ProgramFolder::dataFile(), home + QStringLiteral("/link.pdf")));
        QVERIFY(QFile::link(home + QStringLiteral("/System/Vok/Backups/May.pvbk"),
                            home + QStringLiteral("/backup.pdf")));
        const QString path = home + given;

        RecordingPrompter prompter;
        // Every question is answered Yes, so only the refusal itself can stop the write.
        prompter.answer(Prompter::Answer::Yes);
        if (inDialog) {
            SharedPrinter::DialogPrint print(QStringLiteral("Chart Report"));
            prompter.answerPrinter({true, {}, {}, path});
            // The dialog route accepts the file at choosePrinter. The refusal comes when the print
            // asks for its output file.
            QVERIFY(print.choosePrinter({}));
            QCOMPARE(SharedPrinter::outputFile(QStringLiteral("Chart Report")), std::nullopt);
        } else {
            prompter.answerFile(path);
            QCOMPARE(SharedPrinter::outputFile(QStringLiteral("Chart Report")), std::nullopt);
        }
        // Exactly one message, the refusal, appears on both routes; no overwrite question came
        // before it.
        QCOMPARE(prompter.messages.size(), 1);
        QCOMPARE(prompter.last().icon, Prompter::Icon::Critical);
        // The text must match refusedFileText for the named path and must begin with the path
        // itself.
        QCOMPARE(prompter.last().text, SharedPrinter::refusedFileText(home + refused));
        QVERIFY(prompter.last().text.startsWith(QStringLiteral("You can't print to ") + home + refused));
        QCOMPARE(contents(ProgramFolder::dataFile()), data);
        QCOMPARE(contents(home + QStringLiteral("/System/Vok/Backups/May.pvbk")), data);
    }

    void printedTellsWhere()
    {
        RecordingPrompter prompter;
        // An empty path gives no notice at all.
        SharedPrinter::tellPrinted(QString());
        QVERIFY(prompter.messages.isEmpty());
        SharedPrinter::tellPrinted(QStringLiteral("/home/me/Chart Report.pdf"));
        QCOMPARE(prompter.texts(), QStringList(QStringLiteral("Printed to /home/me/Chart Report.pdf")));
        QCOMPARE(prompter.last().icon, Prompter::Icon::Information);
    }

    void pagesAreOneDocumentWithoutTrailingBlankPage()
    {
        const QString path = testhome::fresh() + QStringLiteral("/three.pdf");
        {
            // The document writes into path through the shared printer.
            PrintDocument doc(SharedPrinter::printer(), path);
            for (int p = 1; p <= 3; ++p) {
                // Three beginPage calls must give exactly three pages, so no blank page follows
                // the last one drawn.
                QPainter *painter = doc.beginPage();
                QVERIFY(painter);
                painter->drawText(QPointF(100, 100), QStringLiteral("page %1").arg(p));
            }
            // finish reports whether the whole document was written.
            QVERIFY(doc.finish());
        }
        PdfFile pdf;
        QVERIFY(pdf.read(path));
        QCOMPARE(pdf.pages, 3);
        // The third page holds only its own text.
        QCOMPARE(pdf.lines(3), QStringList{QStringLiteral("page 3")});
        // Written as every file of the program: for the user alone.
        QCOMPARE(QFile(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                 QFileDevice::Permissions());
    }

    void unwritableFileFailsTheDocument()
    {
        // The folder does not exist, so the first page cannot start.
        PrintDocument doc(SharedPrinter::printer(), QStringLiteral("/nonexistent-folder/x/out.pdf"));
        // beginPage returns null on failure, and failed() stays true, so finish also returns
        // false.
        QVERIFY(!doc.beginPage());
        QVERIFY(doc.failed());
        QVERIFY(!doc.finish());
    }

    void unfinishedDocumentKeepsTheEarlierFile()
    {
        // An earlier file at the path, so the test can show it outlives an unfinished document.
        const QString path = testhome::fresh() + QStringLiteral("/earlier.pdf");
        {
            QFile earlier(path);
            QVERIFY(earlier.open(QIODevice::WriteOnly));
            earlier.write("the user's earlier file");
        }
        {
            PrintDocument doc(SharedPrinter::printer(), path);
            QPainter *painter = doc.beginPage();
            QVERIFY(painter);
            painter->drawText(QPointF(100, 100), QStringLiteral("half a document"));
            // abort drops the half-written document without touching the earlier file.
            doc.abort();
        }
        QCOMPARE(contents(path), QByteArray("the user's earlier file"));
        {
            PrintDocument doc(SharedPrinter::printer(), path);
            // A page is started but finish is never called, and the destructor at the closing
            // brace must still keep the earlier file.
            QVERIFY(doc.beginPage());
            // Gone without finishing, as when a run ends in a failure.
        }
        QCOMPARE(contents(path), QByteArray("the user's earlier file"));
    }

    void printerErrorMessage()
    {
        RecordingPrompter prompter;
        SharedPrinter::showPrinterError();
        QCOMPARE(prompter.messages.size(), 1);
        // The error text is fixed and spans two lines.
        QCOMPARE(prompter.last().text,
                 QStringLiteral(
                     "Printer error detected!\nCheck your system default printer settings and status."));
        QCOMPARE(prompter.last().icon, Prompter::Icon::Critical);
        // The message is shown with an empty title.
        QVERIFY(prompter.last().title.isEmpty());
    }
};

// QTEST_MAIN builds a QApplication here, which the real QPrintDialog test needs.
QTEST_MAIN(TestSharedPrinter)
#include "test_shared_printer.moc"
