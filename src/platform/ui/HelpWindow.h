#pragma once

#include "platform/ui/ScreenPlace.h"

#include <QHelpEngineCore>
#include <QTemporaryDir>
#include <QWidget>

class HelpBrowser;
class QToolButton;

// The help viewer's window: shows the topic pages of one compiled help file, with back,
// forward and contents buttons.
class HelpWindow : public QWidget
{
    Q_OBJECT

public:
    explicit HelpWindow(QWidget *parent = nullptr);
    ~HelpWindow() override;

    // Makes `path` the window's help file. False when it is no readable help file; the
    // window then keeps the file it had.
    bool openHelpFile(const QString &path);
    // Shows `topic` ("Welcome.htm"), or the file's default page for an empty topic. False,
    // and nothing changed, when the file holds no such page.
    bool showTopic(const QString &topic);

    QString helpFile() const { return m_file; }
    // The file name of the page shown, empty before the first.
    QString topic() const;
    HelpBrowser *browser() const { return m_browser; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QUrl findTopic(const QString &topic);
    QString defaultTopic();
    void updateTitle();

    QTemporaryDir m_collectionDir;
    QHelpEngineCore m_engine;
    QString m_file;
    QString m_namespace;
    HelpBrowser *m_browser = nullptr;
    QToolButton *m_back = nullptr;
    QToolButton *m_forward = nullptr;
    QToolButton *m_contents = nullptr;
    ScreenPlace m_place;
};
