#include "grid/List.h"
#include "output/PrintLayouts.h"
#include "output/ui/SharedPrinter.h"
#include "output/ui/frmPrintTransactionOptions.h"
#include "records/AmountText.h"
#include "support/FixedClock.h"
#include "support/PdfFile.h"
#include "support/RecordingPrompter.h"
#include "support/ReportGrid.h"
#include "support/TestHome.h"

#include <QApplication>
#include <QPrinter>
#include <QtTest>

// A user whose long time format puts the zone's name in brackets (Persian, Iran): a printed page
// says when it was printed with the time alone, nothing left of the zone.
class TestPrintedMoment : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QCOMPARE(QLocale::system().timeFormat(QLocale::LongFormat), "H:mm:ss (t)"); }

    void printedOnEndsWithTheTime_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("title");
        QTest::newRow("transactions") << "TRANSACTION REPORT"
                                      << "Transaction Report Printed on ";
        QTest::newRow("income") << "INCOME REPORT"
                                << "Income Report Printed on ";
    }
    void printedOnEndsWithTheTime()
    {
        QFETCH(QString, kind);
        QFETCH(QString, title);
        const QString pdf = testhome::fresh() + QStringLiteral("/out.pdf");
        SharedPrinter::printer().setOutputFileName(pdf);
        RecordingPrompter prompter;
        const FixedClock clock(QDateTime(QDate(2026, 3, 14), QTime(17, 5, 9)));
        List report;
        PrintLayouts layouts;
        layouts.display.setModeQuery([] { return ChangeVideoResolution::Mode{1920, 1080, 32, 60}; });
        reportgrid::fill(report, kind == QLatin1String("TRANSACTION REPORT") ? 6 : 3, 5);
        frmPrintTransactionOptions panel(report, layouts, [kind] { return kind; });
        panel.lblPrinttransactionsreport_Click();
        panel.PrintPage_Click();

        // 2026/3/14 17:05:09 in Persian digits.
        const QString moment = QStringLiteral("۲۰۲۶/۳/۱۴ ۱۷:۰۵:۰۹");
        QCOMPARE(AmountText::fromMoment(clock.now()), moment);
        PdfFile printed;
        QVERIFY(printed.read(pdf));
        QCOMPARE(printed.lines(1).at(1), title + moment);
    }
};

int main(int argc, char *argv[])
{
    // Before anything asks for the system locale, which is read once.
    qputenv("LC_ALL", "fa_IR.UTF-8");
    QApplication app(argc, argv);
    TestPrintedMoment test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_printed_moment.moc"
