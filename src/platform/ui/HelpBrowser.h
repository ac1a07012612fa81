#pragma once

#include <QTextBrowser>

class QHelpEngineCore;

// A text browser that reads the pages, style sheets and pictures of a compiled help file.
class HelpBrowser : public QTextBrowser
{
    Q_OBJECT

public:
    explicit HelpBrowser(QHelpEngineCore *engine, QWidget *parent = nullptr);

    QVariant loadResource(int type, const QUrl &name) override;

private:
    QHelpEngineCore *m_engine;
};
