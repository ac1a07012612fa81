#include "output/ui/PrintDocument.h"
#include "output/ui/SharedPrinter.h"
#include "support/PdfFile.h"
#include "support/RecordingPrompter.h"
#include "support/TestHome.h"

#include <QPrinter>
#include <QtTest>

// The shared printer and the one-document-per-run rule that every printing window relies on.
class TestSharedPrinter : public QObject
{
    Q_OBJECT

private slots:
    void pdfPrinterAnswersToItsName()
    {
        const QString path = testhome::fresh() + QStringLiteral("/named.pdf");
        SharedPrinter::usePdf(QStringLiteral("PDF"), path);
        QCOMPARE(SharedPrinter::deviceName(), QStringLiteral("PDF"));
        QCOMPARE(&SharedPrinter::printer(), &SharedPrinter::printer());
    }

    void pagesAreOneDocumentWithoutTrailingBlankPage()
    {
        const QString path = testhome::fresh() + QStringLiteral("/three.pdf");
        SharedPrinter::usePdf(QStringLiteral("PDF"), path);
        {
            PrintDocument doc(SharedPrinter::printer());
            for (int p = 1; p <= 3; ++p) {
                QPainter *painter = doc.beginPage();
                QVERIFY(painter);
                painter->drawText(QPointF(100, 100), QStringLiteral("page %1").arg(p));
            }
            QVERIFY(doc.finish());
        }
        PdfFile pdf;
        QVERIFY(pdf.read(path));
        QCOMPARE(pdf.pages, 3);
        QCOMPARE(pdf.lines(3), QStringList{QStringLiteral("page 3")});
    }

    void unwritableFileFailsTheDocument()
    {
        SharedPrinter::usePdf(QStringLiteral("PDF"), QStringLiteral("/nonexistent-folder/x/out.pdf"));
        PrintDocument doc(SharedPrinter::printer());
        QVERIFY(!doc.beginPage());
        QVERIFY(doc.failed());
        QVERIFY(!doc.finish());
    }

    void printerErrorMessage()
    {
        RecordingPrompter prompter;
        SharedPrinter::showPrinterError();
        QCOMPARE(prompter.messages.size(), 1);
        QCOMPARE(prompter.last().text,
                 QStringLiteral(
                     "Printer error detected!\nCheck your system default printer settings and status."));
        QCOMPARE(prompter.last().icon, Prompter::Icon::Critical);
        QVERIFY(prompter.last().title.isEmpty());
    }
};

QTEST_MAIN(TestSharedPrinter)
#include "test_shared_printer.moc"
