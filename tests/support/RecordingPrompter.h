#pragma once

#include "platform/Prompter.h"

#include <QList>
#include <QPageLayout>

#include <deque>
#include <functional>

// Records every message and dialog and answers from a script. Without a scripted answer a
// message takes its default button (Ok, or Yes for Yes/No questions without a default) and a
// dialog is cancelled, so a test never waits for a person.
class RecordingPrompter : public Prompter
{
public:
    RecordingPrompter();
    ~RecordingPrompter() override;

    Answer ask(const Message &message) override;
    std::optional<QString> openFileName(const FileRequest &request) override;
    std::optional<QString> saveFileName(const FileRequest &request) override;
    std::optional<QColor> chooseColor(const QColor &initial) override;
    bool choosePrinter(QPrinter &printer, const PrinterRequest &request = {}) override;

    // What the user does in the printer dialog: OK with these settings, or Cancel.
    struct PrinterChoice
    {
        bool accept = true;
        std::optional<QPageLayout::Orientation> orientation;
        std::optional<int> copies;
        // "Print to File" with this path. Without it OK takes the printer as the dialog showed
        // it, and the PDF printer prints to the file the dialog offered.
        std::optional<QString> printToFile;
    };
    // What the printer dialog showed when it opened.
    struct PrinterDialog
    {
        PrinterRequest request;
        int copies = 0;
        int fromPage = 0;
        int toPage = 0;
        QPageLayout::Orientation orientation = QPageLayout::Portrait;
        // The file that "Print to File" showed: the printer's own.
        QString outputFile;
    };

    void answer(Answer a) { m_answers.push_back(a); }
    void answerFile(const std::optional<QString> &path) { m_files.push_back(path); }
    void answerColor(const std::optional<QColor> &color) { m_colors.push_back(color); }
    void answerPrinter(bool accept) { m_printers.push_back(PrinterChoice{accept, {}, {}, {}}); }
    void answerPrinter(const PrinterChoice &choice) { m_printers.push_back(choice); }

    // Called as each message or dialog comes up, before it is answered: to see what the screen
    // shows behind it.
    std::function<void()> onPrompt;

    QList<Message> messages;
    QList<FileRequest> fileRequests;
    int printerDialogs = 0;
    QList<PrinterDialog> printerDialogsSeen;

    QStringList texts() const;
    const Message &last() const { return messages.constLast(); }
    void reset();

private:
    Prompter *m_previous = nullptr;
    std::deque<Answer> m_answers;
    std::deque<std::optional<QString>> m_files;
    std::deque<std::optional<QColor>> m_colors;
    std::deque<PrinterChoice> m_printers;
};
