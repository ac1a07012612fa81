#pragma once

#include "platform/ui/ScreenPlace.h"

#include <QWidget>

class IconStrip;
class Penvara;
class QMenuBar;

// What the charts window and the chart printing window share: the menu bar over a client area
// that holds the controls at their twips places, the background picture, the icon strip
// without the Online icon and without pressed borders, help and the Password icon.
class ChartWindowBase : public QWidget
{
    Q_OBJECT

public:
    ChartWindowBase(Penvara &app, const QString &name, const QString &caption, QWidget *parent = nullptr);

    IconStrip *strip() const { return m_strip; }
    QWidget *client() const { return m_client; }
    QMenuBar *menuBar() const { return m_menuBar; }

public slots:
    void HelpImage_Click();
    void GPassword_Click();

protected:
    virtual QString helpTopic() const = 0;
    // The window's outer size in twips, frame, title and menu bar included, as the layout
    // rules count it.
    int outerWidthTwips() const;
    int outerHeightTwips() const;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // A window placed by its caller is not centred when first shown.
    void markPlaced() { m_place.markPlaced(); }

    Penvara &m_app;

private:
    QMenuBar *m_menuBar;
    QWidget *m_client;
    IconStrip *m_strip;
    ScreenPlace m_place;
};
