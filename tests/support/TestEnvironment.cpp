/*
 * Points WINWIRS_INI at the temporary folder's settings file while the object lives and puts back
 * the earlier value, or its absence, afterwards; the file helpers report a failed open or write to
 * the running test.
 */
#include "TestEnvironment.h"

#include "Cp1250.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace wirs::test {

TestEnvironment::TestEnvironment()
{
    // Kept apart from the value because qgetenv gives an empty value both when unset and when set
    // empty, and the destructor must tell which.
    m_hadPrevious = qEnvironmentVariableIsSet("WINWIRS_INI");
    m_previous = qgetenv("WINWIRS_INI");
    qputenv("WINWIRS_INI", QFile::encodeName(settingsPath()));
}

TestEnvironment::~TestEnvironment()
{
    if (m_hadPrevious)
        qputenv("WINWIRS_INI", m_previous);
    else
        qunsetenv("WINWIRS_INI");
}

void TestEnvironment::writeSettings(const QString &text) const
{
    writeFile(settingsPath(), cp1250::fromUnicode(text));
}

QByteArray TestEnvironment::readFile(const QString &path) const
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

void TestEnvironment::writeFile(const QString &path, const QByteArray &bytes) const
{
    QFile f(path);
    // ASSERT ends only this function, so the caller keeps running after a failed write.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QString TestEnvironment::makeDir(const QString &name) const
{
    QDir(m_dir.path()).mkpath(name);
    return m_dir.filePath(name);
}

} // namespace wirs::test
