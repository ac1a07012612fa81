// griddemo [rows] [--shot file.png] [--quit ms]: shows a grid of `rows` rows (65,000 unless
// given) and 14 columns; with --shot it saves a picture of the window after it is drawn.
#include "grid/List.h"
#include "grid/ui/ListControl.h"

#include <QApplication>
#include <QMainWindow>
#include <QPixmap>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    qint32 rows = 65000;
    QString shot;
    int quitAfter = -1;
    const QStringList args = app.arguments();
    // Any argument other than a "--shot" or "--quit" followed by a value is read as the row count,
    // clamped to at least 1; a trailing "--shot" with no value therefore falls through, reads as 0
    // and gives one row.
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--shot") && i + 1 < args.size())
            shot = args[++i];
        else if (args[i] == QLatin1String("--quit") && i + 1 < args.size())
            quitAfter = args[++i].toInt();
        else
            rows = std::max(1, args[i].toInt());
    }

    static const char *captions[] = {"Date",    "Name",    "Type",     "Value", "Note", "Balance", "Income",
                                     "Expense", "Account", "Category", "Payee", "Memo", "Ref",     "Tag"};
    static const int widths[] = {80, 130, 70, 80, 160, 80, 80, 80, 90, 100, 110, 120, 50, 60};
    List list;
    list.SetColumnHeader(1, QString::fromLatin1(captions[0]));
    list.LetWidthColumn(1, widths[0]);
    for (int c = 1; c < 14; ++c)
        list.AddColumn(0, widths[c], QString::fromLatin1(captions[c]));
    // The fill loop below writes rows 1 to rows, so rows - 1 more rows are added here; with rows 1
    // nothing is added.
    list.AddMoreThanOneRow(rows - 1);
    // Kept true for the whole bulk fill and set back to false only after the last formatting call.
    list.DoNotRender = true;
    for (qint32 r = 1; r <= rows; ++r) {
        // Row 1 gives "2/2/2024": month 1 % 12 + 1 = 2, day 1 % 28 + 1 = 2.
        list.ChangeItem(r, 1, QStringLiteral("%1/%2/2024").arg(r % 12 + 1).arg(r % 28 + 1));
        list.ChangeItem(r, 2, QStringLiteral("Payee %1").arg(r % 97));
        list.ChangeItem(r, 3, r % 3 ? QStringLiteral("Expense") : QStringLiteral("Income"));
        // Row 300 gives 300 * 37 = 11100, % 10000 = 1100, / 100.0 = "11.00".
        list.ChangeItem(r, 4, QString::number((r * 37 % 10000) / 100.0, 'f', 2));
        list.ChangeItem(r, 5, QStringLiteral("Note for transaction %1").arg(r));
        list.ChangeItem(r, 6, QString::number(1000 + r));
        for (int c = 7; c <= 14; ++c)
            list.ChangeItem(r, c, QStringLiteral("c%1 r%2").arg(c).arg(r));
    }
    list.SetBold(3, 2, true);
    list.SetColor(3, 4, 0x0000FF);
    list.SetUnderlined(4, 5, true);
    list.DoNotRender = false;
    list.ClearUndoRedo();

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Grid"));
    auto *grid = new ListControl(&window, &list);
    window.setCentralWidget(grid);
    window.resize(1000, 600);
    window.show();
    list.SelectItem(5, 1, 2);

    // The 500 ms delay lets the window draw before it is grabbed; `window` is captured by
    // reference and stays alive until exec returns.
    if (!shot.isEmpty()) QTimer::singleShot(500, &window, [&window, shot] { window.grab().save(shot); });
    // This timer runs independently of the shot timer, so a quit time under 500 ms ends the
    // program before any picture is saved.
    if (quitAfter >= 0) QTimer::singleShot(quitAfter, &app, &QApplication::quit);
    return app.exec();
}
