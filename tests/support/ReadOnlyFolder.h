#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <unistd.h>

namespace wirs::test {

// A folder that this process may read but not write, as a CD, a shared folder or another
// user's folder is: the folder and its files lose their write bits while the object lives.
// `outer` is the test's own temporary folder, opened to others so that an ordinary user can
// reach the folder inside it.
class ReadOnlyFolder {
public:
    ReadOnlyFolder(const QString &outer, const QString &folder, bool folderToo = true)
        : m_outer(outer), m_folder(folder)
    {
        m_outerPermissions = QFile::permissions(outer);
        QFile::setPermissions(outer, m_outerPermissions | QFile::ExeOther | QFile::ReadOther |
                                         QFile::ExeGroup | QFile::ReadGroup);
        for (const QString &name : QDir(folder).entryList(QDir::Files))
            m_files << QDir(folder).filePath(name);
        for (const QString &file : std::as_const(m_files))
            QFile::setPermissions(file, ReadOnly & ~ExecAll);
        QFile::setPermissions(folder, folderToo ? ReadOnly : ReadOnly | WriteAll);
    }
    ~ReadOnlyFolder()
    {
        QFile::setPermissions(m_folder, ReadOnly | QFile::WriteOwner);
        for (const QString &file : std::as_const(m_files))
            QFile::setPermissions(file, (ReadOnly & ~ExecAll) | QFile::WriteOwner);
        QFile::setPermissions(m_outer, m_outerPermissions);
    }
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

private:
    static constexpr QFile::Permissions ReadOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadUser |
                                                   QFile::ExeUser | QFile::ReadGroup | QFile::ExeGroup |
                                                   QFile::ReadOther | QFile::ExeOther;
    static constexpr QFile::Permissions ExecAll =
        QFile::ExeOwner | QFile::ExeUser | QFile::ExeGroup | QFile::ExeOther;
    static constexpr QFile::Permissions WriteAll =
        QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther;

    QString m_outer, m_folder;
    QFile::Permissions m_outerPermissions;
    QStringList m_files;
};

// The rights of an ordinary user while the object lives, when the tests run as root (as they do
// on a build machine): root writes wherever it likes, whatever the permission bits say.
class OrdinaryUser {
public:
    OrdinaryUser()
    {
        if (::geteuid() == 0) {
            m_wasRoot = true;
            EXPECT_EQ(::setegid(NobodyId), 0);
            EXPECT_EQ(::seteuid(NobodyId), 0);
        }
    }
    ~OrdinaryUser()
    {
        if (m_wasRoot) {
            (void)::seteuid(0);
            (void)::setegid(0);
        }
    }
    OrdinaryUser(const OrdinaryUser &) = delete;
    OrdinaryUser &operator=(const OrdinaryUser &) = delete;

private:
    static constexpr uid_t NobodyId = 65534;
    bool m_wasRoot = false;
};

} // namespace wirs::test
