/*
 * Keeps one installed prompter behind a non-owning global pointer that setInstance() must set
 * before instance() is used; the shorthands fill a Message and pass it to the virtual ask().
 */
#include "platform/Prompter.h"

#include <QtGlobal>

namespace {
Prompter *g_prompter = nullptr;
} // namespace

Prompter::Answer Prompter::show(const QString &text, Icon icon, const QString &title)
{
    Message m;
    m.text = text;
    m.icon = icon;
    m.title = title;
    return ask(m);
}

bool Prompter::askYesNo(const QString &text, Icon icon, Answer defaultAnswer, const QString &title)
{
    Message m;
    m.text = text;
    m.icon = icon;
    m.title = title;
    m.buttons = Buttons::YesNo;
    m.defaultAnswer = defaultAnswer;
    // Any answer other than Yes gives false, No included.
    return ask(m) == Answer::Yes;
}

Prompter &Prompter::instance()
{
    Q_ASSERT_X(g_prompter, "Prompter::instance", "no prompter installed");
    return *g_prompter;
}

void Prompter::setInstance(Prompter *prompter)
{
    g_prompter = prompter;
}
