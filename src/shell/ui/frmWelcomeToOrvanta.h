#pragma once

#include <QWidget>

class Penvara;
class QLabel;

// The Online window: loading it makes the program folders and starts the version check.
class frmWelcomeToOrvanta : public QWidget
{
    Q_OBJECT

public:
    explicit frmWelcomeToOrvanta(Penvara &app);

    QLabel *ImageVerifyVersion = nullptr;
    QLabel *IsInternetON = nullptr;
    QLabel *ImaLiNovaVerzija = nullptr;

    void Form_Load();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    Penvara &m_app;
    bool m_placed = false;
};
