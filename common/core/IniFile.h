#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace wirs {

// The one reader and writer of the INI-style files of the suite: the shared settings file,
// which belongs to another program, and the series definitions.
//
// Reading follows the private-profile functions of Windows: section and key names match without
// regard to case, the first section of a name and the first key of a name in it win, blanks and
// Ctrl-Z around lines, names and values are ignored, CR LF, LF and a lone CR all end a line, and
// a value enclosed in one matching pair of double or single quotes loses them.
//
// Writing a key replaces only that key's line (or adds one after the last key of its section, or
// a new section at the end of the file); every other byte of the file stays as it was, line
// endings included. A value is written as given, as Windows writes it, so reading takes blanks
// and a pair of enclosing quotes off it again; a caller that needs such a value back exactly
// writes quotedIfNeeded(value).
//
// Text is Windows-1250 on disk unless the file starts with a byte-order mark: then it is UTF-8 or
// UTF-16 after the mark, as Windows reads it, and writes keep the mark and that encoding, so that
// what we write lands where the other program reads.
class IniFile {
public:
    enum class Encoding { Windows1250, Utf8, Utf16LittleEndian, Utf16BigEndian };

    IniFile() = default;

    // Reads the file. A missing file is an empty file (returns true); an unreadable one
    // returns false with errorString() set.
    bool load(const QString &path);
    // Parses bytes already read (used by load, by readers of files already in memory and by tests).
    void setContents(const QByteArray &bytes);
    QByteArray contents() const;
    Encoding encoding() const { return m_encoding; }

    // Value of the key, or nothing when the section or the key is absent.
    std::optional<QString> value(const QString &section, const QString &key) const;
    // Names of the sections, each name once (as first spelt), in file order.
    QStringList sections() const;
    // Names of the keys that value() finds in the section, each once (as first spelt), in file
    // order; empty when the section is absent.
    QStringList keys(const QString &section) const;

    // Changes or adds the key; returns false (errorString() set) and changes nothing when the
    // file's encoding cannot store the text (a Windows-1250 file cannot hold every character),
    // when the text holds a line break, or when the key could not be read back as a key.
    bool setValue(const QString &section, const QString &key, const QString &value);

    // The value, put in double quotes when reading would otherwise change it (blanks at either
    // end, or enclosing quotes of its own), so that it reads back exactly as it is.
    static QString quotedIfNeeded(const QString &value);

    // Writes atomically: a temporary file beside the target, then a rename. On failure the
    // old file is whole and errorString() says why.
    bool save(const QString &path);

    QString errorString() const { return m_error; }

private:
    struct Line {
        QByteArray text;   // as on disk, without its line ending
        QByteArray ending; // CR LF, LF or CR as on disk; empty for a last line without one
        // What the line is to a reader, worked out whenever its text is set. Positions count
        // code units of the text: bytes, or 16-bit units in a UTF-16 file.
        enum Kind { Other, Section, Key } kind = Other;
        QString name;             // of the section or key, trimmed
        QString foldedName;       // the name upper-cased, for matching
        qsizetype nameEnd = 0;    // key: just after its name (before blanks and "=")
        qsizetype valueBegin = 0; // key: its value, trimmed, quotes not yet removed
        qsizetype valueEnd = 0;
    };

    Line makeLine(const QByteArray &text, const QByteArray &ending) const;
    void describe(Line &line) const;
    QString codeUnits(const QByteArray &text) const;
    QString decode(const QByteArray &text, qsizetype begin, qsizetype end) const;
    QByteArray encode(const QString &text) const;
    qsizetype unitSize() const;
    bool canStore(const QString &text);

    int findSection(const QString &section) const;          // index of the "[...]" line, or -1
    int findKey(int sectionLine, const QString &key) const; // index of the key line, or -1
    QByteArray defaultEnding() const;

    Encoding m_encoding = Encoding::Windows1250;
    QByteArray m_mark;    // the byte-order mark the file starts with, if any
    QByteArray m_oddByte; // a byte left over at the end of a UTF-16 file
    QList<Line> m_lines;
    QString m_error;
};

} // namespace wirs
