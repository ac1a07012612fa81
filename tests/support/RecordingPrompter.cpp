/*
 * Stands in for the user. Each prompt is logged, then answered from its own first-in, first-out
 * queue of scripted answers, with fallbacks when that queue is empty. Construction installs the
 * object as the Prompter and remembers what this file last installed; destruction restores it, so
 * nested prompters unwind in reverse order. reset empties the logs and queues without
 * uninstalling.
 */
#include "support/RecordingPrompter.h"

#include <QPrinter>

namespace {
// The prompter this file last installed, kept as the previous one for the next construction.
Prompter *g_installed = nullptr;
}

RecordingPrompter::RecordingPrompter()
{
    m_previous = g_installed;
    g_installed = this;
    Prompter::setInstance(this);
}

RecordingPrompter::~RecordingPrompter()
{
    g_installed = m_previous;
    Prompter::setInstance(m_previous);
}

Prompter::Answer RecordingPrompter::ask(const Message &message)
{
    // onPrompt runs before the message is logged, so it sees the screen as it was when the prompt
    // came up.
    if (onPrompt) onPrompt();
    messages << message;
    if (!m_answers.empty()) {
        const Answer a = m_answers.front();
        m_answers.pop_front();
        return a;
    }
    // A message's own default wins. Otherwise YesNo and YesNoCancel give Yes, RetryCancel gives
    // Retry, and anything else gives Ok.
    if (message.defaultAnswer) return *message.defaultAnswer;
    switch (message.buttons) {
    case Buttons::YesNo:
    case Buttons::YesNoCancel:
        return Answer::Yes;
    case Buttons::RetryCancel:
        return Answer::Retry;
    default:
        return Answer::Ok;
    }
}

std::optional<QString> RecordingPrompter::openFileName(const FileRequest &request)
{
    if (onPrompt) onPrompt();
    fileRequests << request;
    // An empty queue cancels the dialog. A queued nullopt cancels just that one dialog and is used
    // up, so the next entry serves the next dialog.
    if (m_files.empty()) return std::nullopt;
    const bool cancelled = !m_files.front().has_value();
    const QString path = cancelled ? QString() : *m_files.front();
    m_files.pop_front();
    if (cancelled) return std::nullopt;
    return path;
}

std::optional<QString> RecordingPrompter::saveFileName(const FileRequest &request)
{
    // Save dialogs share the open dialog's log and queue, so scripted names are used in call order
    // across both.
    return openFileName(request);
}

std::optional<QColor> RecordingPrompter::chooseColor(const QColor &)
{
    // Unlike the other prompts, a colour choice neither calls onPrompt nor is logged.
    if (m_colors.empty()) return std::nullopt;
    auto c = m_colors.front();
    m_colors.pop_front();
    return c;
}

bool RecordingPrompter::choosePrinter(QPrinter &printer, const PrinterRequest &request)
{
    if (onPrompt) onPrompt();
    ++printerDialogs;
    // Records the printer's state as the dialog would show it, before any scripted choice changes
    // it.
    printerDialogsSeen << PrinterDialog{request,
                                        printer.copyCount(),
                                        printer.fromPage(),
                                        printer.toPage(),
                                        printer.pageLayout().orientation(),
                                        printer.outputFileName()};
    if (m_printers.empty()) return false;
    const PrinterChoice choice = m_printers.front();
    m_printers.pop_front();
    // A declined choice leaves the printer untouched; an accepted one changes only the settings it
    // carries.
    if (!choice.accept) return false;
    if (choice.orientation) printer.setPageOrientation(*choice.orientation);
    if (choice.copies) printer.setCopyCount(*choice.copies);
    if (choice.printToFile) {
        // As the dialog's file choice: a PDF, whatever the file is called.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(*choice.printToFile);
    }
    return true;
}

QStringList RecordingPrompter::texts() const
{
    QStringList out;
    for (const Message &m : messages)
        out << m.text;
    return out;
}

void RecordingPrompter::reset()
{
    // Also drops onPrompt, so a callback from an earlier step cannot fire later.
    onPrompt = nullptr;
    messages.clear();
    fileRequests.clear();
    printerDialogs = 0;
    printerDialogsSeen.clear();
    m_answers.clear();
    m_files.clear();
    m_colors.clear();
    m_printers.clear();
}
