#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <unistd.h>

// What the user is told to type where something keeps the program from using a file or folder of
// its program folder. Decided here alone, so that every command any message gives, followed as
// written, changes nothing outside that folder and never the owner or mode of a file that has
// another name: a link he put there may lead anywhere, and whatever runs as him can put one.
class Remedy
{
public:
    enum class Kind
    {
        None,
        Open,    // chmod, of what is his own
        Take,    // sudo chown, of what another user left in his folder
        PutAside // mv, of a link that leads out of his folder or a name of a file with several
    };

    // Judges what keeps `path`, as the program names it, from being used as `access` (R_OK,
    // W_OK) asks, in the program folder `home`. A link on its way below `home` that leads out of
    // it is put aside; else the file or folder in the way is opened to him where it is his own,
    // taken back where it is another user's, and put aside where it is a file of several names.
    // A command that changes an owner or a mode names only what really lies in `home` (links
    // followed), where `home` is his own, and never a link. `whole`, a folder of the program's,
    // is given back with all in it at once where the thing in the way lies in it: the user's own
    // with chmod -R, which follows no link and can give nothing away, another's by name. Root is
    // told to type nothing: he would take the user's files.
    static Remedy of(const QString &path, const QString &home, int access = W_OK,
                     const QString &whole = QString());

    Kind kind() const { return m_kind; }
    // What the thing is where that is what matters: a link out of the program folder and where
    // it leads, a link to nothing, a file of several names. Empty where nothing is to be said.
    QString note() const { return m_note; }
    // "To put the link aside, run" and the like, where a message's own words for opening or taking
    // back do not fit.
    QString lead() const;
    // The command lines, each to be typed as shown; empty where the user can do nothing.
    QStringList commands() const;
    // The commands of several together: one sudo chown and one chmod for all they name, then each
    // move.
    static QStringList together(const QList<Remedy> &remedies);

    // The command by which the admin gives `things`, by name, to `user` and `group`, each only
    // while it is `from`'s, where that is given.
    static QString giveCommand(const QString &user, const QString &group, const QStringList &things,
                               const QString &from = QString());

    // Where a use of `path` lands: links followed in its name and in every folder above it.
    static QString reached(const QString &path);

private:
    Kind m_kind = Kind::None;
    QString m_note;
    QStringList m_things; // as the command names them, native separators, not yet quoted
    bool m_folder = false;
    bool m_recursive = false;
    QString m_aside; // where a PutAside moves its one thing
    QString m_lead;
};
