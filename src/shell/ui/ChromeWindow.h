#pragma once

#include "platform/ui/ScreenPlace.h"
#include "shell/ui/IconStrip.h"

#include <QWidget>

class Penvara;
class LinkLabel;

// The frame shared by the main, setup, transactions, reports and backup windows: the cyan
// background picture, the icon strip with the Online icon, link labels that the background
// turns back, and the exit question on closing. A window adds its panels on top and
// overrides the icon handlers where its own rules differ.
class ChromeWindow : public QWidget
{
    Q_OBJECT

public:
    // The windows reachable from the strip; Own names the window's own icon, which does nothing.
    enum class Place
    {
        Main,
        Setup,
        Transactions,
        Reports,
        Backup
    };

    ChromeWindow(Penvara &app, Place own, const QString &name, const QString &caption);

    IconStrip *strip() const { return m_strip; }
    Place place() const { return m_own; }
    // The topic page of this window's help icon, by what it shows now.
    virtual QString helpTopic() const = 0;

public slots:
    virtual void HelpImage_Click();
    virtual void GPassword_Click();
    virtual void Setup_Click();
    virtual void Transactions_Click();
    virtual void Reports_Click();
    virtual void Database_Click();
    virtual void ImageOnline_Click();
    void ImageOnline_MouseMove();
    virtual void Form_MouseMove();
    // The close box: the exit question. False when the window stays.
    virtual bool Form_Unload();

protected:
    // Shows `target` and hides this window; the window's own icon goes nowhere.
    void goTo(Place target);
    // A window without a sizing border keeps its design size.
    void setFixedBorder(bool minimizeBox);
    void registerLink(LinkLabel *link);

    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

    Penvara &m_app;

private:
    Place m_own;
    IconStrip *m_strip;
    QList<LinkLabel *> m_links;
    ScreenPlace m_place;
};
