/*
 * A text browser whose qthelp: resources are read from the help engine; every other scheme goes to
 * QTextBrowser.
 */
#include "platform/ui/HelpBrowser.h"

#include <QDesktopServices>
#include <QHelpEngineCore>

HelpBrowser::HelpBrowser(QHelpEngineCore *engine, QWidget *parent) : QTextBrowser(parent), m_engine(engine)
{
    setObjectName(QStringLiteral("helpBrowser"));
    setOpenLinks(true);
    setOpenExternalLinks(true);
}

QVariant HelpBrowser::loadResource(int type, const QUrl &name)
{
    if (name.scheme() == QLatin1String("qthelp")) {
        QUrl file = name;
        // The engine keeps data by file, so the "#anchor" is dropped before the lookup.
        file.setFragment(QString());
        return m_engine->fileData(file);
    }
    return QTextBrowser::loadResource(type, name);
}
