#include "app/PenvaraProgram.h"
#include "platform/ui/QtPrompter.h"
#include "shell/DesktopHold.h"
#include "shell/ProgramFolder.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // Before the application object, which starts threads of its own: from here on the program
    // only reads its environment.
    ProgramFolder::settle();
    DesktopHold::settle();
    QApplication app(argc, argv);
    QApplication::setApplicationName(programTitle());
    // Windows are hidden and shown, never closed for good: only the program's own ends quit.
    QApplication::setQuitOnLastWindowClosed(false);
    QtPrompter prompter;
    return PenvaraProgram::run(&prompter);
}
