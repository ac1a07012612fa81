#include "platform/ui/QtPrompter.h"

#include "platform/FileExtension.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStyleOptionTitleBar>

namespace {
QMessageBox::StandardButton toButton(Prompter::Answer a)
{
    switch (a) {
    case Prompter::Answer::Ok:
        return QMessageBox::Ok;
    case Prompter::Answer::Cancel:
        return QMessageBox::Cancel;
    case Prompter::Answer::Yes:
        return QMessageBox::Yes;
    case Prompter::Answer::No:
        return QMessageBox::No;
    case Prompter::Answer::Retry:
        return QMessageBox::Retry;
    }
    return QMessageBox::Ok;
}

// A short message without an icon makes a box narrower than its title bar needs: the window
// manager then shows the title cut in the middle ("Pe... ra"). The box is kept as wide as a
// title bar that shows the whole title, in bold, beside a window icon and every title button.
void keepTitleWhole(QMessageBox &box)
{
    QStyleOptionTitleBar bar;
    bar.initFrom(&box);
    bar.rect = QRect(0, 0, 1000, box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box));
    bar.titleBarFlags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                        Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint |
                        Qt::WindowMinMaxButtonsHint;
    const int chrome =
        bar.rect.width() -
        box.style()->subControlRect(QStyle::CC_TitleBar, &bar, QStyle::SC_TitleBarLabel).width();
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    const int width = QFontMetrics(font).horizontalAdvance(box.windowTitle()) + chrome;
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Fixed), grid->rowCount(), 0,
                      1, grid->columnCount());
}

QString joinFilters(const QStringList &filters)
{
    return filters.join(QStringLiteral(";;"));
}

// The save adds the kind's extension to whatever name is typed, "May.2026" included, while the
// dialog adds its default suffix only to a name without a dot, and offers no Open for any other
// name that has no file, refusing it on Return. A typed name is therefore looked for as the save
// wrote it before the dialog judges it.
class OpenDialog : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;

    QString chosen() const { return m_chosen.isEmpty() ? selectedFiles().value(0) : m_chosen; }

    void accept() override
    {
        m_chosen = savedUnderTypedName();
        if (!m_chosen.isEmpty())
            QDialog::accept();
        else
            QFileDialog::accept();
    }

protected:
    void showEvent(QShowEvent *event) override
    {
        if (!m_open) {
            if (auto *buttons = findChild<QDialogButtonBox *>())
                m_open = buttons->button(QDialogButtonBox::Open);
            if (m_open) m_open->installEventFilter(this);
            // Heard after the dialog's own handler, which leaves Open off for such a name.
            if (auto *name = findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                connect(name, &QLineEdit::textChanged, this, [this] { keepOpenOffered(); });
        }
        QFileDialog::showEvent(event);
        keepOpenOffered();
    }

    // The dialog turns Open off again on other changes too, of the folder or the selection.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_open && event->type() == QEvent::EnabledChange) keepOpenOffered();
        return QFileDialog::eventFilter(watched, event);
    }

private:
    // The file a name typed without the extension that its save added stands for; empty for a
    // name whose own file is there, which the dialog opens itself.
    QString savedUnderTypedName() const
    {
        const QStringList typed = selectedFiles();
        if (typed.size() != 1 || QFileInfo::exists(typed.constFirst())) return QString();
        return FileExtension::saved(typed.constFirst(), defaultSuffix());
    }

    void keepOpenOffered()
    {
        if (m_open && !m_open->isEnabled() && !savedUnderTypedName().isEmpty()) m_open->setEnabled(true);
    }

    QString m_chosen;
    QPointer<QPushButton> m_open;
};
} // namespace

Prompter::Answer QtPrompter::ask(const Message &message)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(message.title.isEmpty() ? programTitle() : message.title);
    box.setTextFormat(Qt::PlainText);
    box.setText(message.text);
    switch (message.icon) {
    case Icon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case Icon::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    case Icon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case Icon::Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case Icon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    }
    switch (message.buttons) {
    case Buttons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case Buttons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case Buttons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case Buttons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    case Buttons::RetryCancel:
        box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel);
        break;
    }
    if (message.defaultAnswer) box.setDefaultButton(toButton(*message.defaultAnswer));
    keepTitleWhole(box);
    // A message in the middle of a long action is answered with the ordinary pointer.
    const bool busy = QApplication::overrideCursor() != nullptr;
    if (busy) QApplication::setOverrideCursor(Qt::ArrowCursor);
    const int pressed = box.exec();
    if (busy) QApplication::restoreOverrideCursor();
    switch (pressed) {
    case QMessageBox::Cancel:
        return Answer::Cancel;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Retry:
        return Answer::Retry;
    default:
        return message.buttons == Buttons::YesNo ? Answer::No : Answer::Ok;
    }
}

std::optional<QString> QtPrompter::openFileName(const FileRequest &request)
{
    QString dir = request.directory;
    if (!request.fileName.isEmpty()) dir += QLatin1Char('/') + request.fileName;
    OpenDialog dialog(QApplication::activeWindow(), request.title, dir, joinFilters(request.filters));
    // A native dialog would judge the typed name itself, without the look-up above.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QString path = dialog.chosen();
    if (path.isEmpty()) return std::nullopt;
    return path;
}

std::optional<QString> QtPrompter::saveFileName(const FileRequest &request)
{
    QString dir = request.directory;
    if (!request.fileName.isEmpty()) dir += QLatin1Char('/') + request.fileName;
    const QString path = QFileDialog::getSaveFileName(
        QApplication::activeWindow(), request.title, dir, joinFilters(request.filters), nullptr,
        request.confirmOverwrite ? QFileDialog::Options() : QFileDialog::DontConfirmOverwrite);
    if (path.isEmpty()) return std::nullopt;
    return path;
}

std::optional<QColor> QtPrompter::chooseColor(const QColor &initial)
{
    const QColor c = QColorDialog::getColor(initial, QApplication::activeWindow());
    if (!c.isValid()) return std::nullopt;
    return c;
}

bool QtPrompter::choosePrinter(QPrinter &printer, const PrinterRequest &request)
{
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, request.pageRange);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, request.selection);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, request.printToFile);
    if (request.pageRange) dialog.setMinMax(1, 32767);
    return dialog.exec() == QDialog::Accepted;
}
