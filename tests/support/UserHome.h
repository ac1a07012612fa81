#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <optional>

// The user's home folder, for as long as this lives, a temporary folder of the test's own: what
// the program offers in the documents folder (or in the home folder, where there is none) is
// known then, and nothing is written to the real user's folders. The XDG configuration moves
// along, so that no user-dirs.dirs of the real user names another documents folder.
class UserHome
{
public:
    explicit UserHome(bool withDocuments = true);
    ~UserHome();
    UserHome(const UserHome &) = delete;
    UserHome &operator=(const UserHome &) = delete;

    QString path() const { return m_folder.path(); }
    // Home's "Documents", the desktop's default documents folder; it exists only withDocuments.
    QString documents() const;

private:
    QTemporaryDir m_folder;
    std::optional<QByteArray> m_home;
    std::optional<QByteArray> m_config;
};
