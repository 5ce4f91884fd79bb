#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace wirs {

// A line-preserving editor of one INI file that belongs to another program.
// Reading follows the private-profile rules of Windows: section and key names match without
// regard to case, the first section of a name wins, blanks around names and values are ignored
// and a value enclosed in one pair of double quotes loses them. Writing a key replaces only
// that key's line (or adds one at the end of its section, or a new section at the end of the
// file); every other byte of the file stays as it was, line endings included.
// Text is Windows-1250 on disk.
class IniFile {
public:
    IniFile() = default;

    // Reads the file. A missing file is an empty file (returns true); an unreadable one
    // returns false with errorString() set.
    bool load(const QString &path);
    // Parses bytes already read (used by load and by tests).
    void setContents(const QByteArray &bytes);
    QByteArray contents() const;

    // Value of the key, or nothing when the section or the key is absent.
    std::optional<QString> value(const QString &section, const QString &key) const;
    QStringList sections() const;

    // Changes or adds the key; returns false (errorString() set) when the value holds
    // characters that Windows-1250 cannot store, and then changes nothing.
    bool setValue(const QString &section, const QString &key, const QString &value);

    // Writes atomically: a temporary file beside the target, then a rename. On failure the
    // old file is whole and errorString() says why.
    bool save(const QString &path);

    QString errorString() const { return m_error; }

private:
    struct Line {
        QByteArray text;   // without its line ending
        QByteArray ending; // "\r\n", "\n", "\r" or empty for the last line
    };
    int findSection(const QString &section) const;          // index of the "[...]" line, or -1
    int findKey(int sectionLine, const QString &key) const; // index of the key line, or -1
    QByteArray defaultEnding() const;

    QList<Line> m_lines;
    QString m_error;
};

} // namespace wirs
