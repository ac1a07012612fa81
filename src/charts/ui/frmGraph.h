#pragma once

#include <QWidget>

class IconStrip;
class LinkLabel;
class Penvara;

// The charts window. Its icons close it quietly and go on through the reports window.
class frmGraph : public QWidget
{
    Q_OBJECT

public:
    explicit frmGraph(Penvara &app);

    // The red "X": while it is visible, closing the window asks the exit question.
    LinkLabel *closefilter = nullptr;
    IconStrip *strip() const { return m_strip; }

public slots:
    // The quiet close: hides "X", closes the window and shows the reports window.
    void closefilter_Click();
    void HelpImage_Click();
    void GPassword_Click();
    void Setup_Click();
    void Transactions_Click();
    void Reports_Click();
    void Database_Click();
    // False when the window stays.
    bool Form_Unload();

protected:
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    Penvara &m_app;
    IconStrip *m_strip;
    bool m_placed = false;
};
