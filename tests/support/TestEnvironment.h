#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace wirs::test {

// A temporary folder with its own settings file: WINWIRS_INI points at it for the lifetime of
// the object, so no test ever reads or writes a real settings file.
class TestEnvironment {
public:
    TestEnvironment();
    ~TestEnvironment();

    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }
    QString settingsPath() const { return m_dir.filePath(QStringLiteral("WINWIRS.INI")); }

    // Writes the settings file (text given in Unicode, stored as Windows-1250, lines as given).
    void writeSettings(const QString &text) const;
    QByteArray readFile(const QString &path) const;
    void writeFile(const QString &path, const QByteArray &bytes) const;
    // Creates a subfolder and returns its path.
    QString makeDir(const QString &name) const;

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
    bool m_hadPrevious = false;
};

} // namespace wirs::test
