#pragma once

#include "platform/ui/ScreenPlace.h"

#include <QUrl>
#include <QWidget>

class Penvara;
class LinkLabel;
class QFrame;
class QLabel;
class QLineEdit;
class QTextBrowser;
class QTextEdit;
class UpgradeDownload;
class WebDownload;

// The Online window: loading it makes the program folders and starts the version check, which
// offers a newer version (or announces a mandatory one) and hands the download to the updater.
class frmWelcomeToOrvanta : public QWidget
{
    Q_OBJECT

public:
    explicit frmWelcomeToOrvanta(Penvara &app);
    ~frmWelcomeToOrvanta() override;

    // Configuration: hidden boxes whose text is the value (the addresses come from settings).
    QLineEdit *TextSoftwareVersionPage = nullptr;
    QLineEdit *TextSoftwareNewFilesLocation = nullptr;
    QLineEdit *TextSoftwareHomePAGE = nullptr;
    QLineEdit *TextSoftwareNameOnOrvantaSite = nullptr;
    QLineEdit *TextSoftwareHaveHelp = nullptr;

    QLabel *IsInternetON = nullptr;
    QLabel *ImaLiNovaVerzija = nullptr;

    // Shows the fetched page; it stands in for the embedded browser.
    QTextBrowser *WebBrowser1 = nullptr;
    QTextEdit *text1 = nullptr;
    QLineEdit *temptext = nullptr;

    QLabel *ImageVerifyVersion = nullptr;
    QLabel *ImageVerifyingVersion = nullptr;
    QLabel *ImageNewVersion = nullptr;
    QLabel *ImageDownloadingNewVersion = nullptr;
    QLabel *ImageEerror = nullptr;
    QLabel *LabelDownloadPercent = nullptr;
    QFrame *FrameSoftwareHelp = nullptr;
    LinkLabel *LabelHelp = nullptr;

    void Form_Load();
    void WebBrowser1_DocumentComplete();
    void ImaLiNovaVerzija_Change();
    void LabelHelp_Click();
    // The size of a file in bytes as text; "" for an empty path, "-1" for a missing file.
    static QString GetFileSize(const QString &filePath);

    // The page the browser shows, once it arrived.
    QUrl location() const { return m_location; }
    // Which of the four pictures the status picture shows.
    QLabel *statusPicture() const { return m_status; }
    UpgradeDownload *upgrade() const { return m_upgrade; }
    // How long a download may receive nothing before it counts as interrupted.
    void setStallTimeout(int ms) { m_stallMs = ms; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void CheckVersionPage();
    void DownloadUpgrade();
    void resetText1();
    void setImaLiNovaVerzija(const QString &caption);
    void showStatus(QLabel *picture);
    QLabel *makePicture(const QString &name, const QString &caption);

    Penvara &m_app;
    ScreenPlace m_place;
    WebDownload *m_page = nullptr;
    UpgradeDownload *m_upgrade = nullptr;
    QLabel *m_status = nullptr;
    QUrl m_location;
    bool m_pageArrived = false;
    int m_stallMs = 30000;
};
