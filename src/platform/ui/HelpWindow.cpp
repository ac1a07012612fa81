/*
 * A help window around a QHelpEngineCore whose collection file lies in a QTemporaryDir.
 * openHelpFile() registers the compiled help file and keeps its namespace and path. showTopic()
 * turns a topic name into the qthelp URL of one of that namespace's files and hands it to the
 * HelpBrowser, which reads the page back from the same engine. The Back and Forward buttons follow
 * the browser's history, and the window title follows the title of the page shown.
 */
#include "platform/ui/HelpWindow.h"

#include "platform/Prompter.h"
#include "platform/ui/HelpBrowser.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Topic pages are matched as the file names of the help file's pages, whatever virtual
// folder the file puts them in.
const auto kTopicCase = Qt::CaseInsensitive;
const QString kDefaultTopicKey = QStringLiteral("DefaultTopic");
} // namespace

// The engine needs a collection file to register the help file in; it is scratch data of this
// window only, so it lives in a private temporary folder.
HelpWindow::HelpWindow(QWidget *parent)
    : QWidget(parent), m_engine(m_collectionDir.filePath(QStringLiteral("help.qhc")))
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(programTitle() + QStringLiteral(" Help"));
    // Not read-only, so that registerDocumentation() may write into the collection; setupData()
    // readies the engine before its first use.
    m_engine.setReadOnly(false);
    m_engine.setupData();

    m_browser = new HelpBrowser(&m_engine, this);
    m_back = new QToolButton(this);
    m_back->setObjectName(QStringLiteral("helpBack"));
    m_back->setText(tr("Back"));
    // Back and Forward start off; the browser's backwardAvailable and forwardAvailable signals
    // turn them on and off.
    m_back->setEnabled(false);
    m_forward = new QToolButton(this);
    m_forward->setObjectName(QStringLiteral("helpForward"));
    m_forward->setText(tr("Forward"));
    m_forward->setEnabled(false);
    m_contents = new QToolButton(this);
    m_contents->setObjectName(QStringLiteral("helpContents"));
    m_contents->setText(tr("Contents"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_back);
    buttons->addWidget(m_forward);
    buttons->addWidget(m_contents);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_browser);

    connect(m_back, &QToolButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QToolButton::clicked, m_browser, &QTextBrowser::forward);
    // An empty topic shows the file's default page.
    connect(m_contents, &QToolButton::clicked, this, [this] { showTopic(QString()); });
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QToolButton::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QToolButton::setEnabled);
    connect(m_browser, &QTextBrowser::sourceChanged, this, &HelpWindow::updateTitle);
    resize(720, 560);
}

HelpWindow::~HelpWindow() = default;

void HelpWindow::showEvent(QShowEvent *event)
{
    m_place.centreOnFirstShow(this);
    QWidget::showEvent(event);
}

bool HelpWindow::openHelpFile(const QString &path)
{
    // Without the temporary folder the engine has no collection, so no file is taken.
    if (!m_collectionDir.isValid() || !QFileInfo(path).isFile()) return false;
    // The namespace is read before the current file is unregistered, so a file that is not a help
    // file leaves the current one in place.
    const QString ns = QHelpEngineCore::namespaceName(path);
    if (ns.isEmpty()) return false;
    // Registered afresh every time: the file may have been replaced since, by an upgrade.
    if (!m_namespace.isEmpty()) m_engine.unregisterDocumentation(m_namespace);
    // When the new file cannot be registered, the old one is registered again. If that fails too,
    // the window is left with no file, and showTopic() refuses until a file opens.
    if (!m_engine.registerDocumentation(path)) {
        if (!m_file.isEmpty() && !m_engine.registerDocumentation(m_file)) {
            m_namespace.clear();
            m_file.clear();
        }
        return false;
    }
    m_namespace = ns;
    m_file = path;
    return true;
}

bool HelpWindow::showTopic(const QString &topic)
{
    if (m_namespace.isEmpty()) return false;
    // A blank topic, spaces only included, means the default page.
    const QUrl url = findTopic(topic.trimmed().isEmpty() ? defaultTopic() : topic.trimmed());
    if (!url.isValid()) return false;
    // The browser asks loadResource() for the page, and HelpBrowser answers it from m_engine.
    m_browser->setSource(url, QTextDocument::HtmlResource);
    return true;
}

QString HelpWindow::topic() const
{
    return m_browser->source().fileName();
}

QUrl HelpWindow::findTopic(const QString &topic)
{
    QString name = topic;
    QString fragment;
    // "Welcome.htm#start" gives the name "Welcome.htm" and the fragment "start".
    const qsizetype hash = name.indexOf(QLatin1Char('#'));
    if (hash >= 0) {
        fragment = name.mid(hash + 1);
        name.truncate(hash);
    }
    // Backslashes become slashes, so "sub\Page.htm" matches a page in the "sub" folder.
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QList<QUrl> files = m_engine.files(m_namespace, QString());
    for (QUrl url : files) {
        const QString path = url.path();
        // The name must follow a "/" or be the whole path: "page.htm" matches "/doc/Page.htm" but
        // not "/doc/MyPage.htm". The first match in the engine's order is taken.
        if (path.endsWith(QLatin1Char('/') + name, kTopicCase) || path.compare(name, kTopicCase) == 0) {
            if (!fragment.isEmpty()) url.setFragment(fragment);
            return url;
        }
    }
    return {};
}

QString HelpWindow::defaultTopic()
{
    // The file's DefaultTopic metadata first; otherwise the name of the first .htm file in the
    // engine's order; empty when there is neither.
    const QString topic = m_engine.metaData(m_file, kDefaultTopicKey).toString();
    if (!topic.isEmpty()) return topic;
    const QList<QUrl> files = m_engine.files(m_namespace, QString(), QStringLiteral("htm"));
    return files.isEmpty() ? QString() : files.first().fileName();
}

void HelpWindow::updateTitle()
{
    // The page's own title; a page without one leaves just "<program> Help".
    const QString page = m_browser->documentTitle();
    setWindowTitle(page.isEmpty() ? programTitle() + QStringLiteral(" Help")
                                  : programTitle() + QStringLiteral(" Help - ") + page);
}
