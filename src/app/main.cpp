#include "platform/ui/QtPrompter.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(programTitle());
    QtPrompter prompter;
    Prompter::setInstance(&prompter);

    QMainWindow window;
    window.setWindowTitle(programTitle());
    auto *label = new QLabel(QObject::tr("Penvara"), &window);
    label->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(label);
    window.resize(640, 480);
    window.show();
    return app.exec();
}
