#include "IniFile.h"

#include "AtomicFile.h"
#include "Blanks.h"
#include "Cp1250.h"
#include "NameCase.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace wirs {

namespace {

QStringView trimIni(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && blanks::isProfileBlank(text[begin]))
        ++begin;
    while (end > begin && blanks::isProfileBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

bool sameName(QStringView a, QStringView b)
{
    return a.size() == b.size() && upperText(a) == upperText(b);
}

// What one line of the file is to the reader.
struct ParsedLine {
    enum Kind { Other, Section, Key } kind = Other;
    QStringView name;      // section or key name, trimmed
    QStringView value;     // key value, trimmed, quotes not yet removed
    qsizetype nameEnd = 0; // for a key: position just after its name (before blanks and "=")
};

ParsedLine parseLine(QStringView line)
{
    ParsedLine parsed;
    const QStringView trimmed = trimIni(line);
    if (trimmed.isEmpty() || trimmed.front() == u';')
        return parsed;
    if (trimmed.front() == u'[') {
        const qsizetype close = trimmed.lastIndexOf(u']');
        if (close > 0) {
            parsed.kind = ParsedLine::Section;
            parsed.name = trimIni(trimmed.mid(1, close - 1));
            return parsed;
        }
    }
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0)
        return parsed;
    qsizetype nameEnd = equals;
    while (nameEnd > 0 && blanks::isProfileBlank(line[nameEnd - 1]))
        --nameEnd;
    parsed.kind = ParsedLine::Key;
    parsed.name = trimIni(line.first(equals));
    parsed.value = trimIni(line.mid(equals + 1));
    parsed.nameEnd = nameEnd;
    return parsed;
}

QString unquote(QStringView value)
{
    if (value.size() >= 2 && value.front() == u'"' && value.back() == u'"')
        value = value.mid(1, value.size() - 2);
    return value.toString();
}

bool holdsLineBreak(const QString &text)
{
    return text.contains(u'\r') || text.contains(u'\n');
}

} // namespace

bool IniFile::load(const QString &path)
{
    m_error.clear();
    QFile file(path);
    if (!file.exists()) {
        setContents(QByteArray());
        return true;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("Nie można odczytać pliku %1: %2")
                      .arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        m_error = QStringLiteral("Nie można odczytać pliku %1: %2")
                      .arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    setContents(bytes);
    return true;
}

void IniFile::setContents(const QByteArray &bytes)
{
    m_lines.clear();
    qsizetype start = 0;
    const qsizetype size = bytes.size();
    while (start < size) {
        qsizetype pos = start;
        while (pos < size && bytes[pos] != '\r' && bytes[pos] != '\n')
            ++pos;
        Line line;
        line.text = bytes.mid(start, pos - start);
        if (pos < size) {
            const qsizetype endingLength =
                (bytes[pos] == '\r' && pos + 1 < size && bytes[pos + 1] == '\n') ? 2 : 1;
            line.ending = bytes.mid(pos, endingLength);
            pos += endingLength;
        }
        m_lines.append(line);
        start = pos;
    }
}

QByteArray IniFile::contents() const
{
    QByteArray bytes;
    for (const Line &line : m_lines) {
        bytes.append(line.text);
        bytes.append(line.ending);
    }
    return bytes;
}

std::optional<QString> IniFile::value(const QString &section, const QString &key) const
{
    const int line = findKey(findSection(section), key);
    if (line < 0)
        return std::nullopt;
    const QString text = cp1250::toUnicode(m_lines[line].text);
    return unquote(parseLine(text).value);
}

QStringList IniFile::sections() const
{
    QStringList names;
    for (const Line &line : m_lines) {
        const QString text = cp1250::toUnicode(line.text);
        const ParsedLine parsed = parseLine(text);
        if (parsed.kind != ParsedLine::Section)
            continue;
        const bool known = std::any_of(names.cbegin(), names.cend(),
                                       [&](const QString &name) { return sameName(name, parsed.name); });
        if (!known)
            names.append(parsed.name.toString());
    }
    return names;
}

bool IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    m_error.clear();
    const QString unmappable = cp1250::unmappableCharacters(section + key + value);
    if (!unmappable.isEmpty()) {
        m_error = QStringLiteral("Znaków „%1” nie można zapisać w pliku ustawień (kodowanie Windows-1250).")
                      .arg(unmappable);
        return false;
    }
    // A line break would split the line and corrupt the file for every reader.
    if (holdsLineBreak(section) || holdsLineBreak(key) || holdsLineBreak(value)) {
        m_error =
            QStringLiteral("Wartość klucza %1 w sekcji %2 zawiera znak końca wiersza.").arg(key, section);
        return false;
    }
    if (trimIni(key).isEmpty() || key.contains(u'=')) {
        m_error = QStringLiteral("Niepoprawna nazwa klucza: „%1”.").arg(key);
        return false;
    }

    const QByteArray encodedValue = cp1250::fromUnicode(value);
    const int sectionLine = findSection(section);
    if (sectionLine >= 0) {
        const int keyLine = findKey(sectionLine, key);
        if (keyLine >= 0) {
            // Keep the key as it is spelt and whatever precedes it on the line.
            Line &line = m_lines[keyLine];
            const QString text = cp1250::toUnicode(line.text);
            const ParsedLine parsed = parseLine(text);
            line.text = cp1250::fromUnicode(QStringView(text).first(parsed.nameEnd)) + '=' + encodedValue;
            return true;
        }
        // After the last key of the section, so that trailing blank lines and comments that
        // belong to the next section stay where they are.
        int insertAfter = sectionLine;
        for (int i = sectionLine + 1; i < m_lines.size(); ++i) {
            const ParsedLine parsed = parseLine(cp1250::toUnicode(m_lines[i].text));
            if (parsed.kind == ParsedLine::Section)
                break;
            if (parsed.kind == ParsedLine::Key)
                insertAfter = i;
        }
        if (m_lines[insertAfter].ending.isEmpty())
            m_lines[insertAfter].ending = defaultEnding();
        m_lines.insert(insertAfter + 1,
                       Line{cp1250::fromUnicode(trimIni(key)) + '=' + encodedValue, defaultEnding()});
        return true;
    }

    const QByteArray ending = defaultEnding();
    if (!m_lines.isEmpty() && m_lines.last().ending.isEmpty())
        m_lines.last().ending = ending;
    m_lines.append(Line{'[' + cp1250::fromUnicode(trimIni(section)) + ']', ending});
    m_lines.append(Line{cp1250::fromUnicode(trimIni(key)) + '=' + encodedValue, ending});
    return true;
}

bool IniFile::save(const QString &path)
{
    m_error.clear();
    QString reason;
    if (!saveFileAtomically(path, contents(), &reason)) {
        m_error =
            QStringLiteral("Nie można zapisać pliku %1: %2").arg(QDir::toNativeSeparators(path), reason);
        return false;
    }
    return true;
}

int IniFile::findSection(const QString &section) const
{
    const QStringView wanted = trimIni(section);
    for (int i = 0; i < m_lines.size(); ++i) {
        const QString text = cp1250::toUnicode(m_lines[i].text);
        const ParsedLine parsed = parseLine(text);
        if (parsed.kind == ParsedLine::Section && sameName(parsed.name, wanted))
            return i;
    }
    return -1;
}

int IniFile::findKey(int sectionLine, const QString &key) const
{
    if (sectionLine < 0)
        return -1;
    const QStringView wanted = trimIni(key);
    for (int i = sectionLine + 1; i < m_lines.size(); ++i) {
        const QString text = cp1250::toUnicode(m_lines[i].text);
        const ParsedLine parsed = parseLine(text);
        if (parsed.kind == ParsedLine::Section)
            return -1;
        if (parsed.kind == ParsedLine::Key && sameName(parsed.name, wanted))
            return i;
    }
    return -1;
}

QByteArray IniFile::defaultEnding() const
{
    for (const Line &line : m_lines) {
        if (!line.ending.isEmpty())
            return line.ending;
    }
    return QByteArrayLiteral("\r\n");
}

} // namespace wirs
