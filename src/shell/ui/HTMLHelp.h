#pragma once

#include <QString>
#include <QWidget>

// Opens topic pages of the compiled help file. Callers set the help file, the help window type
// and the topic, then display the topic; one shared instance serves every help icon.
class HTMLHelp
{
public:
    // Menus of the viewer's window are not ours to edit here: this does nothing.
    void HHDeleteJumpURLSysMenu(WId HH_hWnd);
    // Shows HHTopicURL of CHMFile in the window type HHWindow. A failure is passed over.
    void HHDisplayTopicURL(QWidget *CallingForm = nullptr);
    void HHDisplayTopicID(QWidget *CallingForm = nullptr);
    // Shows nothing: no search page is offered.
    void HHDisplaySearch(QWidget *CallingForm = nullptr);
    // Opens the help file at its default page.
    void HHDisplayKeyword(QWidget *CallingForm = nullptr);
    void HHDisplayIndex(QWidget *CallingForm = nullptr);
    void HHDisplayContents(QWidget *CallingForm = nullptr);
    void HHDisplayALink(QWidget *CallingForm = nullptr);
    // For 1, the program's help file; an empty text for any other selector.
    QString HHSetHelpFile(qint16 intSelHelpFile);
    void HHWindow(const QString &vData);
    void HHTopicURL(const QString &vData);
    void CHMFile(const QString &vData);

    // The program's one instance, made at the first help request.
    static HTMLHelp &shared();

private:
    QString fileArgument() const;

    QString m_chmFile;
    QString m_hhWindow;
    QString m_hhTopicUrl;
};
