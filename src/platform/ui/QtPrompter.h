#pragma once

#include "platform/Prompter.h"

// The program's prompter: real message boxes and dialogs over the active window.
class QtPrompter : public Prompter
{
public:
    Answer ask(const Message &message) override;
    std::optional<QString> openFileName(const FileRequest &request) override;
    std::optional<QString> saveFileName(const FileRequest &request) override;
    std::optional<QColor> chooseColor(const QColor &initial) override;
    bool choosePrinter(QPrinter &printer, const PrinterRequest &request = {}) override;
};
