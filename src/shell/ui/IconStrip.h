#pragma once

#include <QObject>

class IconLabel;
class QLabel;
class QWidget;

// The icon strip down the left edge of a window (Help, Password, Setup, Transactions,
// Reports, Backup) on its stretched background, and the Online icon at the top right.
class IconStrip : public QObject
{
    Q_OBJECT

public:
    enum Option
    {
        NoOption = 0,
        WithOnline = 1,
        PressBorders = 2
    };
    Q_DECLARE_FLAGS(Options, Option)

    IconStrip(QWidget *window, Options options);

    QLabel *MenuFrame = nullptr;
    IconLabel *HelpImage = nullptr;
    IconLabel *GPassword = nullptr;
    IconLabel *Setup = nullptr;
    IconLabel *Transactions = nullptr;
    IconLabel *Reports = nullptr;
    IconLabel *Database = nullptr;
    IconLabel *ImageOnline = nullptr; // null without WithOnline

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(IconStrip::Options)
