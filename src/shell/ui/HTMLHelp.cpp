#include "shell/ui/HTMLHelp.h"

#include "platform/ui/HelpViewer.h"
#include "shell/HelpFileLocation.h"

void HTMLHelp::HHDeleteJumpURLSysMenu(WId HH_hWnd)
{
    Q_UNUSED(HH_hWnd);
}

// The viewer's window has no owner: CallingForm is taken for the callers' sake only, and a
// failing display is passed over, as nothing is reported after the help file was found.
void HTMLHelp::HHDisplayTopicURL(QWidget *CallingForm)
{
    Q_UNUSED(CallingForm);
    (void)HelpViewer::displayTopic(fileArgument(), m_hhTopicUrl);
}

void HTMLHelp::HHDisplayTopicID(QWidget *CallingForm)
{
    Q_UNUSED(CallingForm);
}

void HTMLHelp::HHDisplaySearch(QWidget *CallingForm)
{
    Q_UNUSED(CallingForm);
}

void HTMLHelp::HHDisplayKeyword(QWidget *CallingForm)
{
    Q_UNUSED(CallingForm);
    (void)HelpViewer::displayTopic(fileArgument(), QString());
}

void HTMLHelp::HHDisplayIndex(QWidget *CallingForm)
{
    Q_UNUSED(CallingForm);
}

void HTMLHelp::HHDisplayContents(QWidget *CallingForm)
{
    Q_UNUSED(CallingForm);
}

void HTMLHelp::HHDisplayALink(QWidget *CallingForm)
{
    Q_UNUSED(CallingForm);
}

QString HTMLHelp::HHSetHelpFile(qint16 intSelHelpFile)
{
    return intSelHelpFile == 1 ? helpFilePath() : QString();
}

void HTMLHelp::HHWindow(const QString &vData)
{
    m_hhWindow = vData;
}

void HTMLHelp::HHTopicURL(const QString &vData)
{
    m_hhTopicUrl = vData;
}

void HTMLHelp::CHMFile(const QString &vData)
{
    m_chmFile = vData;
}

HTMLHelp &HTMLHelp::shared()
{
    static HTMLHelp instance;
    return instance;
}

QString HTMLHelp::fileArgument() const
{
    if (m_hhWindow.trimmed().isEmpty()) return m_chmFile;
    return m_chmFile + QLatin1Char('>') + m_hhWindow;
}
