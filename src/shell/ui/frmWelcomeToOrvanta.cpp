/*
 * Runs the version check and the upgrade. Form_Load makes the folders and, when an update address
 * is set, fetches the version page in the background. When the page arrives,
 * WebBrowser1_DocumentComplete shows it and copies its text into text1, and CheckVersionPage
 * judges it. The verdict is kept as the caption of the hidden ImaLiNovaVerzija label, and only a
 * change to "IMA" leads through the prompts to DownloadUpgrade. Hidden line boxes hold the
 * addresses and names, and hidden labels hold the status captions that showStatus copies onto the
 * blue banner ImageVerifyVersion.
 */
#include "shell/ui/frmWelcomeToOrvanta.h"

#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "shell/ProgramFolder.h"
#include "shell/VersionCheck.h"
#include "shell/WebAddresses.h"
#include "shell/ui/Artwork.h"
#include "shell/ui/HelpAccess.h"
#include "shell/ui/LinkLabel.h"
#include "shell/ui/Penvara.h"
#include "shell/ui/Twips.h"
#include "shell/ui/UpgradeDownload.h"
#include "shell/ui/WebDownload.h"

#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QTextBrowser>
#include <QTextEdit>

namespace {
// Hidden boxes act as settings: the rest of the window reads their text, not the address
// functions.
QLineEdit *configBox(QWidget *parent, const QString &name, const QString &value)
{
    auto *box = new QLineEdit(value, parent);
    box->setObjectName(name);
    box->hide();
    return box;
}

// The system's short date with the year written in full.
QString shortDate(const QDate &date)
{
    // Only a two-digit year is widened: "M/d/yy" becomes "M/d/yyyy". A format that already holds
    // yyyy, or has no year, is left as it is.
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    if (!format.contains(QLatin1String("yyyy"))) format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return QLocale().toString(date, format);
}
// The page comes from the network: it may show text and markup, but it never makes the program
// read anything else, a local file as an "image" least of all.
class PageBrowser : public QTextBrowser
{
public:
    using QTextBrowser::QTextBrowser;
    // Returning an empty value for every resource means no image, style sheet or file named in the
    // page is ever fetched.
    QVariant loadResource(int, const QUrl &) override { return QVariant(); }
};
} // namespace

frmWelcomeToOrvanta::frmWelcomeToOrvanta(Penvara &app) : QWidget(nullptr, Qt::Window), m_app(app)
{
    setObjectName(QStringLiteral("frmWelcomeToOrvanta"));
    setWindowTitle(QStringLiteral("Orvanta"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    resize(twips::px(10740), twips::px(7935));

    TextSoftwareVersionPage =
        configBox(this, QStringLiteral("TextSoftwareVersionPage"), WebAddresses::versionPage());
    TextSoftwareNewFilesLocation =
        configBox(this, QStringLiteral("TextSoftwareNewFilesLocation"), WebAddresses::upgradeFolder());
    TextSoftwareHomePAGE =
        configBox(this, QStringLiteral("TextSoftwareHomePAGE"), WebAddresses::communityPage());
    TextSoftwareNameOnOrvantaSite =
        configBox(this, QStringLiteral("TextSoftwareNameOnOrvantaSite"), programTitle());
    // Set to "YES", so Form_Load shows the Help frame.
    TextSoftwareHaveHelp = configBox(this, QStringLiteral("TextSoftwareHaveHelp"), QStringLiteral("YES"));

    // IsInternetON and ImaLiNovaVerzija are hidden flags read through their captions;
    // CheckVersionPage changes both.
    IsInternetON = new QLabel(QStringLiteral("DONT KNOW"), this);
    IsInternetON->setObjectName(QStringLiteral("IsInternetON"));
    IsInternetON->hide();
    ImaLiNovaVerzija = new QLabel(QStringLiteral("UNKNOWN"), this);
    ImaLiNovaVerzija->setObjectName(QStringLiteral("ImaLiNovaVerzija"));
    ImaLiNovaVerzija->hide();

    WebBrowser1 = new PageBrowser(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    // Never follows a link or loads anything itself: what it shows came through the checked download.
    WebBrowser1->setOpenLinks(false);
    WebBrowser1->setOpenExternalLinks(false);
    text1 = new QTextEdit(this);
    text1->setObjectName(QStringLiteral("text1"));
    text1->hide();
    temptext = new QLineEdit(this);
    temptext->setObjectName(QStringLiteral("temptext"));
    temptext->hide();

    ImageVerifyVersion = new QLabel(this);
    ImageVerifyVersion->setObjectName(QStringLiteral("ImageVerifyVersion"));
    ImageVerifyVersion->setGeometry(twips::rect(600, 720, 9000, 6570));
    ImageVerifyVersion->setAlignment(Qt::AlignCenter);
    ImageVerifyVersion->setAutoFillBackground(true);
    ImageVerifyVersion->setStyleSheet(QStringLiteral("color: white; background: #0000ff;"));
    QFont f = ImageVerifyVersion->font();
    f.setPointSize(14);
    f.setBold(true);
    ImageVerifyVersion->setFont(f);
    // Each status picture is a hidden label; showStatus copies its caption onto the banner.
    ImageVerifyingVersion =
        makePicture(QStringLiteral("ImageVerifyingVersion"),
                    QStringLiteral("Verifying your version of ") + programTitle() + QStringLiteral("..."));
    ImageNewVersion =
        makePicture(QStringLiteral("ImageNewVersion"),
                    QStringLiteral("A new version of ") + programTitle() + QStringLiteral(" is available"));
    ImageDownloadingNewVersion = makePicture(QStringLiteral("ImageDownloadingNewVersion"),
                                             QStringLiteral("Downloading the new version..."));
    ImageEerror =
        makePicture(QStringLiteral("ImageEerror"), QStringLiteral("The upgrade could not be downloaded"));
    showStatus(ImageVerifyingVersion);

    LabelDownloadPercent = new QLabel(QStringLiteral("0 % Done"), this);
    LabelDownloadPercent->setObjectName(QStringLiteral("LabelDownloadPercent"));
    LabelDownloadPercent->setAlignment(Qt::AlignCenter);
    LabelDownloadPercent->setStyleSheet(QStringLiteral("color: white;"));
    LabelDownloadPercent->setGeometry(twips::rect(4320, 6600, 2175, 255));
    LabelDownloadPercent->hide();

    FrameSoftwareHelp = new QFrame(this);
    FrameSoftwareHelp->setObjectName(QStringLiteral("FrameSoftwareHelp"));
    FrameSoftwareHelp->setGeometry(twips::rect(9000, 30, 800, 330));
    LabelHelp = new LinkLabel(QStringLiteral("LabelHelp"), QStringLiteral("Help"),
                              LinkLabel::Hover::Underline, FrameSoftwareHelp);
    LabelHelp->setFont(QFont(QStringLiteral("Tahoma"), 8, QFont::Bold));
    LabelHelp->setGeometry(0, 0, twips::px(800), twips::px(330));
    // The frame stays hidden until Form_Load reads the help setting.
    FrameSoftwareHelp->hide();
    connect(LabelHelp, &LinkLabel::clicked, this, &frmWelcomeToOrvanta::LabelHelp_Click);
    // Raised over the browser, which resizeEvent stretches across the whole window.
    ImageVerifyVersion->raise();
    LabelDownloadPercent->raise();
    FrameSoftwareHelp->raise();
}

frmWelcomeToOrvanta::~frmWelcomeToOrvanta() = default;

QLabel *frmWelcomeToOrvanta::makePicture(const QString &name, const QString &caption)
{
    auto *picture = new QLabel(caption, this);
    picture->setObjectName(name);
    picture->hide();
    return picture;
}

void frmWelcomeToOrvanta::showStatus(QLabel *picture)
{
    // m_status records which picture is on the banner, so LabelHelp_Click can tell the verifying
    // state. repaint draws the banner at once, without waiting for the event loop.
    m_status = picture;
    ImageVerifyVersion->setText(picture->text());
    ImageVerifyVersion->repaint();
}

void frmWelcomeToOrvanta::Form_Load()
{
    // The folders are made first, whether or not a check follows.
    m_app.CreateAppFolders();
    showStatus(ImageVerifyingVersion);
    FrameSoftwareHelp->setVisible(TextSoftwareHaveHelp->text() == QLatin1String("YES"));
    // With no address the check stops here: ImaLiNovaVerzija stays "UNKNOWN" and no download
    // object is made.
    if (!WebAddresses::updateAddressSet()) {
        // The built-in addresses are placeholders: nothing is verified, and the window says how
        // to give it an address instead of showing a page that could not be loaded.
        ImageVerifyVersion->hide();
        WebBrowser1->setHtml(
            QStringLiteral("<div style='margin:40px; font-family:sans-serif'>"
                           "<h3>No update address is set</h3>"
                           "<p>%1 looks for a newer version only when its update addresses are set "
                           "in the environment before it starts:</p>"
                           "<p><b>PENVARA_VERSION_URL</b>: the current-version page<br>"
                           "<b>PENVARA_UPGRADE_URL</b>: the folder of the upgrade files<br>"
                           "<b>PENVARA_COMMUNITY_URL</b>: the community page</p>"
                           "<p>Each is an HTTPS address; the README tells more.</p></div>")
                .arg(programTitle().toHtmlEscaped()));
        return;
    }
    // The page loads in the background; the window and the program go on meanwhile.
    if (!m_page) {
        // Made once and reused, so the finished handler is connected only once and one page does
        // not run the check twice.
        m_page = new WebDownload(this);
        // A version page is a few lines; a larger answer is no page of ours.
        m_page->setBodyLimit(VersionCheck::MaxPageSize);
        connect(m_page, &WebDownload::finished, this, [this](WebDownload::Outcome outcome) {
            // Any outcome but Complete counts as a page that did not arrive.
            m_pageArrived = outcome == WebDownload::Outcome::Complete;
            WebBrowser1_DocumentComplete();
        });
    }
    // fetch returns at once; WebBrowser1_DocumentComplete runs from the finished signal.
    m_page->fetch(QUrl(TextSoftwareVersionPage->text()));
}

void frmWelcomeToOrvanta::WebBrowser1_DocumentComplete()
{
    QString text;
    // The address comes from the download itself, so the test at the end uses what was actually
    // fetched.
    m_location = m_page->url();
    if (m_pageArrived) {
        // text is the page as plain text for the check. The browser gets the raw markup when the
        // content type names html, and this text otherwise.
        text = VersionCheck::plainText(m_page->body(), m_page->contentType());
        if (m_page->contentType().contains(QLatin1String("html"), Qt::CaseInsensitive))
            WebBrowser1->setHtml(QString::fromUtf8(m_page->body()));
        else
            WebBrowser1->setPlainText(text);
    } else {
        // What a browser shows in place of a page it could not load; the version check still
        // reads the empty page text.
        WebBrowser1->setHtml(QStringLiteral("<div style='margin:40px; font-family:sans-serif'>"
                                            "<h3>This page could not be loaded</h3><p>%1</p>"
                                            "<p>Check your internet connection.</p></div>")
                                 .arg(m_location.toString().toHtmlEscaped()));
    }
    // text1 is where CheckVersionPage and the mandatory test read the page; after a failed load it
    // is empty.
    text1->setPlainText(text);
    // Only the version page goes on to the check; any other address just stays on display.
    if (m_location == QUrl(TextSoftwareVersionPage->text())) CheckVersionPage();
}

void frmWelcomeToOrvanta::resetText1()
{
    // The line box holds no more than 32,767 characters: the page text comes back from the
    // whole copy, so that a mark further down the page is still found.
    const QString page = text1->toPlainText();
    temptext->setText(page);
    text1->clear();
    text1->setPlainText(page);
}

void frmWelcomeToOrvanta::CheckVersionPage()
{
    const VersionCheck::Result result = VersionCheck::check(text1->toPlainText());
    // NoVersionPage leaves ImaLiNovaVerzija as it was, so no prompt or download follows.
    if (result.outcome == VersionCheck::Outcome::NoVersionPage) {
        IsInternetON->setText(QStringLiteral("NIJE"));
        // Nothing to verify against: the page (or nothing) shows instead of the status picture.
        ImageVerifyVersion->hide();
        return;
    }
    IsInternetON->setText(QStringLiteral("JESTE"));
    // Once the verdict is "NEMA" it is kept, so a later check in the same run cannot start an
    // upgrade.
    if (ImaLiNovaVerzija->text() == QLatin1String("NEMA")) return;
    resetText1();
    // Any outcome but Newer becomes "NEMA".
    setImaLiNovaVerzija(result.outcome == VersionCheck::Outcome::Newer ? QStringLiteral("IMA")
                                                                       : QStringLiteral("NEMA"));
}

void frmWelcomeToOrvanta::setImaLiNovaVerzija(const QString &caption)
{
    // Setting the same caption again does nothing, so a repeated "IMA" never prompts twice.
    if (ImaLiNovaVerzija->text() == caption) return;
    ImaLiNovaVerzija->setText(caption);
    ImaLiNovaVerzija_Change();
}

void frmWelcomeToOrvanta::ImaLiNovaVerzija_Change()
{
    // Any caption but "IMA" only removes the banner.
    if (ImaLiNovaVerzija->text() != QLatin1String("IMA")) {
        ImageVerifyVersion->hide();
        return;
    }
    showStatus(ImageNewVersion);
    ImageVerifyVersion->show();
    resetText1();
    const QString name = TextSoftwareNameOnOrvantaSite->text();
    // The prompt title ends with today's date in the short format, with a four-digit year.
    const QString title = QStringLiteral("Orvanta Upgrade ") + shortDate(Clock::instance().today());
    Prompter &prompter = Prompter::instance();
    // An optional upgrade asks first, with Yes preselected; No hides the banner and nothing
    // downloads. A mandatory one only informs. Both then reach DownloadUpgrade.
    if (!VersionCheck::isMandatory(text1->toPlainText())) {
        if (!prompter.askYesNo(QStringLiteral("New version is available...Upgrade now?"),
                               Prompter::Icon::None, Prompter::Answer::Yes,
                               QStringLiteral("Upgrade ") + name + QLatin1Char('?'))) {
            ImageVerifyVersion->hide();
            return;
        }
        prompter.show(
            QStringLiteral("In order to upgrade, ") + name +
                QStringLiteral(" will now close itself and start new version setup.\n\nPlease run the "
                               "setup and when done, restart ") +
                name + QLatin1Char('.'),
            Prompter::Icon::Information, title);
    } else {
        prompter.show(QStringLiteral("There is one mandatory update for ") + name + QStringLiteral("!\n") +
                          name +
                          QStringLiteral(" will now start new version download.\n\nPlease wait for  ") +
                          name + QStringLiteral(" to upgrade itself."),
                      Prompter::Icon::Information, title);
    }
    DownloadUpgrade();
}

void frmWelcomeToOrvanta::DownloadUpgrade()
{
    // A running download is left alone. A finished one is deleted and replaced, so each call
    // starts afresh with the current upgrade folder address.
    if (m_upgrade && m_upgrade->isRunning()) return;
    delete m_upgrade;
    // Given the program folder and the address from TextSoftwareNewFilesLocation.
    m_upgrade = new UpgradeDownload(ProgramFolder::path(), TextSoftwareNewFilesLocation->text(), this);
    m_upgrade->setStallTimeout(m_stallMs);
    connect(m_upgrade, &UpgradeDownload::downloading, this, [this] {
        showStatus(ImageDownloadingNewVersion);
        ImageVerifyVersion->show();
        LabelDownloadPercent->show();
    });
    connect(m_upgrade, &UpgradeDownload::progressText, this, [this](const QString &text) {
        LabelDownloadPercent->setText(text);
        LabelDownloadPercent->repaint();
    });
    connect(m_upgrade, &UpgradeDownload::failed, this, [this] {
        showStatus(ImageEerror);
        // The error banner shifts sideways to px(1100) and keeps its height on the window.
        ImageVerifyVersion->move(twips::px(1100), ImageVerifyVersion->y());
    });
    connect(m_upgrade, &UpgradeDownload::endProgram, this, [this] { m_app.end(); });
    m_upgrade->start();
}

void frmWelcomeToOrvanta::LabelHelp_Click()
{
    QString topic;
    // Tested in this order: a visible banner still verifying wins over any page, then the version
    // page, then the community page. With an empty location or any other address no topic is
    // chosen and no help opens.
    if (ImageVerifyVersion->isVisible() && m_status == ImageVerifyingVersion)
        topic = QStringLiteral("VerifyingYourSoftware.htm");
    else if (!m_location.isEmpty() && m_location == QUrl(TextSoftwareVersionPage->text()))
        topic = QStringLiteral("CurrentVersion.htm");
    else if (!m_location.isEmpty() && m_location == QUrl(TextSoftwareHomePAGE->text()))
        topic = QStringLiteral("HomePage.htm");
    if (!topic.isEmpty()) HelpAccess::openHelpTopic(this, topic);
}

QString frmWelcomeToOrvanta::GetFileSize(const QString &filePath)
{
    // An empty path gives an empty string. A missing file or a folder gives "-1". Otherwise the
    // result is the size in bytes as text, e.g. "2048".
    if (filePath.isEmpty()) return QString();
    const QFileInfo info(filePath);
    return QString::number(info.isFile() ? info.size() : -1);
}

void frmWelcomeToOrvanta::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 0, 255));
    // The Online picture is 120 px square, centred across the width, 40 px from the top. In a 700
    // px wide window its left edge is at 290.
    Artwork::paint(p, QRectF(width() / 2.0 - 60, 40, 120, 120), Artwork::Picture::OnlineNotSelected);
}

void frmWelcomeToOrvanta::showEvent(QShowEvent *event)
{
    m_place.centreOnFirstShow(this);
    QWidget::showEvent(event);
}

void frmWelcomeToOrvanta::resizeEvent(QResizeEvent *event)
{
    // The browser fills the height and all but px(70) of the width, under the raised banner and
    // help frame.
    WebBrowser1->setGeometry(0, 0, width() - twips::px(70), height());
    // The help frame keeps a right margin of one fourteenth of the width: a 700 px window and a 50
    // px frame put it at x = 700 − 50 − 50 = 600.
    FrameSoftwareHelp->move(width() - FrameSoftwareHelp->width() - width() / 14, twips::px(30));
    QWidget::resizeEvent(event);
}
