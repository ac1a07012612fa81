#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <optional>

class QPrinter;
class QWidget;

// What the printer dialog offers besides the printer's own settings (copies, page range and
// orientation, which it shows from the printer and writes back to it).
struct PrinterDialogRequest
{
    bool pageRange = false;  // the From/To page boxes
    bool selection = true;   // the "Selection" choice
    bool printToFile = true; // the "Print to file" choice
};

// Message boxes and the common dialogs go through this seam, so that the tests answer them
// from a script instead of a person. "Cancelled" is a result, never an error.
class Prompter
{
public:
    enum class Icon
    {
        None,
        Critical,
        Question,
        Exclamation,
        Information
    };
    enum class Buttons
    {
        Ok,
        OkCancel,
        YesNo,
        YesNoCancel,
        RetryCancel
    };
    enum class Answer
    {
        Ok,
        Cancel,
        Yes,
        No,
        Retry
    };

    struct Message
    {
        QString text;
        QString title; // empty: the program title
        Icon icon = Icon::None;
        Buttons buttons = Buttons::Ok;
        std::optional<Answer> defaultAnswer;
    };

    struct FileRequest
    {
        QString title;
        QString directory;
        QString fileName;
        QStringList filters; // "Penvara backup (*.pvbk)"
        // The open dialog looks for a name typed without an extension under this one (given
        // without its dot), where the save put it.
        QString defaultSuffix;
        // The save dialog asks before an existing file is replaced; otherwise the window asks
        // its own question, in its own words, after the dialog.
        bool confirmOverwrite = false;
    };

    using PrinterRequest = PrinterDialogRequest;

    virtual ~Prompter() = default;

    virtual Answer ask(const Message &message) = 0;
    virtual std::optional<QString> openFileName(const FileRequest &request) = 0;
    virtual std::optional<QString> saveFileName(const FileRequest &request) = 0;
    virtual std::optional<QColor> chooseColor(const QColor &initial) = 0;
    // Shows the printer dialog for `printer`; false when the user cancelled. On OK the printer
    // prints to the chosen device with the chosen copies, orientation and page range.
    virtual bool choosePrinter(QPrinter &printer, const PrinterRequest &request = {}) = 0;

    // Shorthands for the common cases.
    Answer show(const QString &text, Icon icon = Icon::None, const QString &title = QString());
    bool askYesNo(const QString &text, Icon icon = Icon::None, Answer defaultAnswer = Answer::Yes,
                  const QString &title = QString());

    static Prompter &instance();
    // The program installs the Qt prompter; the tests install their fake. Not owned.
    static void setInstance(Prompter *prompter);
};

// The program's title: in the title bar of every message that is given no title of its own.
inline QString programTitle()
{
    return QStringLiteral("Penvara");
}
