/*
 * Keeps the FROM and TO dates as the texts of two link labels and turns them into dates with
 * AmountText only when they are read. Clicking either label opens the one calendar in a mode
 * naming that date. A day click on the calendar writes the picked day into that mode's label, then
 * hides the calendar and clears the mode. open() resets both dates to today. hideCalendar() keeps
 * the mode for the next opening; closeCalendar() clears it.
 */
#include "reports/ui/DatePanel.h"

#include "platform/Clock.h"
#include "records/AmountText.h"
#include "reports/ui/ReportControls.h"
#include "shell/ui/CaptionFit.h"
#include "shell/ui/LinkLabel.h"
#include "shell/ui/MonthCalendar.h"
#include "shell/ui/Twips.h"

#include <QCalendarWidget>
#include <QLabel>

using reportcontrols::makeLink;
using reportcontrols::makeText;

DatePanel::DatePanel(QWidget *parent) : ReportPanel(parent, "frmDate", twips::rect(2520, 0, 6300, 5295))
{
    Image2 = makeText(this, "Image2", QString(), twips::rect(0, 0, 4140, 5220));
    auto *title = makeText(this, "datetitle", QStringLiteral("TRANSACTIONS PER DATE"),
                           twips::rect(960, 120, 2175, 255));
    title->setAlignment(Qt::AlignCenter);
    captionfit::growCentred(title);
    auto *words =
        makeText(this, "lbldatetitle", QStringLiteral("FROM:\n\n\nTO:"), twips::rect(840, 1440, 735, 855));
    words->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbldatefrom = makeLink(this, "lbldatefrom", QString(), false, twips::rect(1560, 1440, 1815, 255),
                           reportcontrols::Blue);
    lbldateto = makeLink(this, "lbldateto", QString(), false, twips::rect(1560, 2040, 1815, 255),
                         reportcontrols::Blue);
    MonthView1 = new MonthCalendar(this);
    MonthView1->setObjectName(QStringLiteral("MonthView1"));
    MonthView1->setGeometry(twips::rect(840, 1440, 2640, 2310));
    // The minimum size is the calendar's size hint, cut down in each dimension to at most 260 by
    // 200 pixels.
    MonthView1->setMinimumSize(MonthView1->sizeHint().boundedTo(QSize(260, 200)));
    MonthView1->hide();
    makeShowAndClose(setkeyboard, "setkeyboard", QStringLiteral(" Show"), twips::rect(5040, 240, 615, 255),
                     clsekeyboard, "clsekeyboard");
    connect(lbldatefrom, &LinkLabel::clicked, this, &DatePanel::lbldatefrom_Click);
    connect(lbldateto, &LinkLabel::clicked, this, &DatePanel::lbldateto_Click);
    connect(MonthView1, &QCalendarWidget::clicked, this, &DatePanel::MonthView1_DateClick);
    connect(setkeyboard, &LinkLabel::clicked, this, &DatePanel::showClicked);
    connect(clsekeyboard, &LinkLabel::clicked, this, &DatePanel::closeClicked);
    // A mouse move over the background picture takes the hover mark off both date links.
    resetOnMouseMove(Image2, {lbldatefrom, lbldateto});
}

void DatePanel::open()
{
    // Only the dates are reset: the calendar's visibility and mode are left as they were, so a
    // calendar left open shows again with the panel.
    show();
    const QString today = AmountText::fromDate(Clock::instance().today());
    lbldatefrom->setText(today);
    lbldateto->setText(today);
}

QDate DatePanel::from() const
{
    return AmountText::toDate(lbldatefrom->text());
}

QDate DatePanel::to() const
{
    return AmountText::toDate(lbldateto->text());
}

void DatePanel::hideCalendar()
{
    MonthView1->hide();
}

void DatePanel::closeCalendar()
{
    MonthView1->hide();
    setCalendarMode(CalendarMode::None);
}

void DatePanel::setCalendarMode(CalendarMode mode)
{
    m_calendarMode = mode;
    switch (mode) {
    case CalendarMode::None:
        MonthView1->setToolTip(QString());
        break;
    case CalendarMode::From:
        MonthView1->setToolTip(QStringLiteral("Select FROM date"));
        break;
    case CalendarMode::To:
        MonthView1->setToolTip(QStringLiteral("Select TO date"));
        break;
    }
}

void DatePanel::openCalendar(CalendarMode mode)
{
    // The calendar starts on the FROM date in both modes; when the FROM text does not read as a
    // date, the calendar keeps its previous selection.
    const QDate from = AmountText::toDate(lbldatefrom->text());
    if (from.isValid()) MonthView1->setSelectedDate(from);
    setCalendarMode(mode);
    MonthView1->show();
    MonthView1->raise();
    MonthView1->setFocus();
}

void DatePanel::lbldatefrom_Click()
{
    openCalendar(CalendarMode::From);
}

void DatePanel::lbldateto_Click()
{
    openCalendar(CalendarMode::To);
}

void DatePanel::MonthView1_DateClick()
{
    const QString day = AmountText::fromDate(MonthView1->selectedDate());
    // With mode None neither label changes, but the calendar is still hidden below.
    if (m_calendarMode == CalendarMode::From)
        lbldatefrom->setText(day);
    else if (m_calendarMode == CalendarMode::To)
        lbldateto->setText(day);
    MonthView1->hide();
    setCalendarMode(CalendarMode::None);
}
