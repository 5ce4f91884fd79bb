/*
 * IniFile keeps a profile file as a list of lines that hold their bytes exactly as on disk, each
 * with a parsed description: kind, name, and value positions. setContents detects the encoding
 * from a leading mark, splits the body into lines and describes each through makeLine. value, keys
 * and sections only read those descriptions. setValue builds one new line with makeLine and
 * replaces or inserts it, and contents glues mark, lines and any odd byte back together. Every
 * helper that turns bytes into text or back reads m_encoding, so it must be set, as setContents
 * does first, before any line is described.
 */
#include "IniFile.h"
#include "PolishTexts.h"

#include "AtomicFile.h"
#include "Blanks.h"
#include "Cp1250.h"
#include "NameCase.h"

#include <QDir>
#include <QFile>

namespace wirs {

namespace {

// Stripped only from the end of a key line that setValue rewrites, so that an end-of-file mark on
// that line stays after the new value.
constexpr char16_t CtrlZ = 26;

// The byte-order marks that Windows honours in a profile file, and what they announce.
struct Mark {
    QByteArrayView bytes;
    IniFile::Encoding encoding;
};
// setContents checks these in this order and takes the first that the bytes start with; without
// any of them the file is Windows-1250.
constexpr Mark Marks[] = {
    {"\xEF\xBB\xBF", IniFile::Encoding::Utf8},
    {"\xFF\xFE", IniFile::Encoding::Utf16LittleEndian},
    {"\xFE\xFF", IniFile::Encoding::Utf16BigEndian},
};

// Narrows [begin, end) of the text to what is left without the blanks at either end.
void trimRange(QStringView text, qsizetype &begin, qsizetype &end)
{
    // Positions are code units, so with the output of codeUnits they also index the bytes once
    // multiplied by unitSize; e.g. "  a=1 " narrows from [0, 6) to [2, 5).
    while (begin < end && blanks::isIniBlank(text[begin]))
        ++begin;
    while (end > begin && blanks::isIniBlank(text[end - 1]))
        --end;
}

QStringView trimIni(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    trimRange(text, begin, end);
    return text.sliced(begin, end - begin);
}

bool isQuote(QChar c)
{
    return c == u'"' || c == u'\'';
}

bool isEnclosedInQuotes(QStringView value)
{
    // Both ends must hold the same quote: "'x'" counts, "'x\"" does not, and a lone quote
    // character is too short to count.
    return value.size() >= 2 && isQuote(value.front()) && value.back() == value.front();
}

QString unquote(QStringView value)
{
    // Only one pair comes off: a value of ""x"" reads as "x" with its quotes.
    if (isEnclosedInQuotes(value))
        value = value.mid(1, value.size() - 2);
    return value.toString();
}

bool holdsLineBreak(const QString &text)
{
    return text.contains(u'\r') || text.contains(u'\n');
}

bool isUtf16(IniFile::Encoding encoding)
{
    return encoding == IniFile::Encoding::Utf16LittleEndian || encoding == IniFile::Encoding::Utf16BigEndian;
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
    // The reason goes into m_error and the lines are left as they were before the call.
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("Nie można odczytać pliku %1: %2")
                      .arg(QDir::toNativeSeparators(path), polishSystemError(file.errorString()));
        return false;
    }
    const QByteArray bytes = file.readAll();
    // A read that fails partway is reported rather than loaded as a shorter file.
    if (file.error() != QFileDevice::NoError) {
        m_error = QStringLiteral("Nie można odczytać pliku %1: %2")
                      .arg(QDir::toNativeSeparators(path), polishSystemError(file.errorString()));
        return false;
    }
    setContents(bytes);
    return true;
}

// Everything is reset before parsing, and m_encoding is set before codeUnits and unitSize are used
// below.
void IniFile::setContents(const QByteArray &bytes)
{
    m_lines.clear();
    m_mark.clear();
    m_oddByte.clear();
    m_encoding = Encoding::Windows1250;
    for (const Mark &mark : Marks) {
        if (bytes.startsWith(mark.bytes)) {
            m_mark = mark.bytes.toByteArray();
            m_encoding = mark.encoding;
            break;
        }
    }

    // Positions below count code units of the body, after the mark.
    const QByteArray body = bytes.sliced(m_mark.size());
    const QString units = codeUnits(body);
    const qsizetype unit = unitSize();
    const qsizetype count = units.size();
    qsizetype start = 0;
    while (start < count) {
        qsizetype pos = start;
        while (pos < count && units[pos] != u'\r' && units[pos] != u'\n')
            ++pos;
        // A unit is one byte or two. In a UTF-16LE body "a", CR, LF, "b" (8 bytes), the first line
        // is bytes 0 to 2, its ending bytes 2 to 6 and the second line bytes 6 to 8.
        const QByteArray text = body.sliced(start * unit, (pos - start) * unit);
        QByteArray ending;
        if (pos < count) {
            // CR LF is one ending; a CR followed by another CR ends its line alone. So "a", CR,
            // CR, LF gives the line "a" with CR and then an empty line with CR LF. A file ending
            // in a line end gets no empty last line, since the loop stops at count.
            const qsizetype endingLength =
                (units[pos] == u'\r' && pos + 1 < count && units[pos + 1] == u'\n') ? 2 : 1;
            ending = body.sliced(pos * unit, endingLength * unit);
            pos += endingLength;
        }
        m_lines.append(makeLine(text, ending));
        start = pos;
    }
    // An odd byte at the end of a UTF-16 file is no character to a reader. It stays at the end,
    // after any line we add, so that it cannot shift the lines out of their 16-bit units.
    m_oddByte = body.sliced(count * unit);
}

QByteArray IniFile::contents() const
{
    // Lines that were never changed give back exactly the bytes that were loaded.
    QByteArray bytes = m_mark;
    for (const Line &line : m_lines) {
        bytes.append(line.text);
        bytes.append(line.ending);
    }
    return bytes + m_oddByte;
}

std::optional<QString> IniFile::value(const QString &section, const QString &key) const
{
    // findKey returns -1 for a missing section too, so one check covers both cases.
    const int index = findKey(findSection(section), key);
    if (index < 0)
        return std::nullopt;
    const Line &line = m_lines[index];
    // Quotes come off after decoding, from the trimmed value, so blanks inside the quotes survive.
    return unquote(decode(line.text, line.valueBegin, line.valueEnd));
}

QStringList IniFile::sections() const
{
    QStringList names;
    QStringList folded;
    for (const Line &line : m_lines) {
        // Comparing folded names lists "[Abc]" and a later "[ABC]" once, as "Abc".
        if (line.kind == Line::Section && !folded.contains(line.foldedName)) {
            names.append(line.name);
            folded.append(line.foldedName);
        }
    }
    return names;
}

QStringList IniFile::keys(const QString &section) const
{
    QStringList names;
    QStringList folded;
    // Only the first section of the name is scanned, the same one value() searches.
    const int sectionLine = findSection(section);
    if (sectionLine < 0)
        return names;
    for (qsizetype i = sectionLine + 1; i < m_lines.size() && m_lines[i].kind != Line::Section; ++i) {
        const Line &line = m_lines[i];
        // A line such as "=1" is a key line with an empty name; it is left out of the list.
        if (line.kind == Line::Key && !line.name.isEmpty() && !folded.contains(line.foldedName)) {
            names.append(line.name);
            folded.append(line.foldedName);
        }
    }
    return names;
}

bool IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    m_error.clear();
    // Every check runs before any line changes, so a failure leaves the file as it was.
    if (!canStore(section + key + value))
        return false;
    // A line break would split the line and corrupt the file for every reader.
    if (holdsLineBreak(section) || holdsLineBreak(key) || holdsLineBreak(value)) {
        m_error =
            QStringLiteral("Wartość klucza %1 w sekcji %2 zawiera znak końca wiersza.").arg(key, section);
        return false;
    }
    const QStringView keyName = trimIni(key);
    // An "=" in the name would end the name early when the line is read back.
    if (keyName.isEmpty() || key.contains(u'=')) {
        m_error = QStringLiteral("Niepoprawna nazwa klucza: „%1”.").arg(key);
        return false;
    }

    // The value is written unquoted and as given; a caller wanting blanks or quotes kept passes
    // quotedIfNeeded(value).
    const QByteArray encodedValue = encode(u'=' + value);
    // Taken before any line changes: the first line ending already in the file.
    const QByteArray ending = defaultEnding();
    const int sectionLine = findSection(section);
    const int keyLine = findKey(sectionLine, key);
    Line line;
    if (keyLine >= 0) {
        // Keep the key as it is spelt, whatever precedes it on the line, and the end-of-file mark
        // of a last line written by DOS.
        const Line &old = m_lines[keyLine];
        const QString units = codeUnits(old.text);
        qsizetype endMark = units.size();
        // Example: the old text "Key = old" with a trailing Ctrl-Z has nameEnd 3, so the new text
        // is "Key", then "=new", then the Ctrl-Z. The blanks before "=" are dropped.
        while (endMark > old.nameEnd && units[endMark - 1] == CtrlZ)
            --endMark;
        const qsizetype unit = unitSize();
        line = makeLine(old.text.first(old.nameEnd * unit) + encodedValue + old.text.sliced(endMark * unit),
                        old.ending);
    } else {
        // A new key is spelt as trimmed by the caller.
        line = makeLine(encode(keyName.toString()) + encodedValue, ending);
    }
    // A line that a reader would take for a comment or a section (";a=1", "[a]=1") would never be
    // read back as the key.
    if (line.kind != Line::Key || line.foldedName != upperText(keyName)) {
        m_error = QStringLiteral("Niepoprawna nazwa klucza: „%1”.").arg(key);
        return false;
    }

    if (keyLine >= 0) {
        m_lines[keyLine] = line;
    } else if (sectionLine >= 0) {
        // After the last key of the section, so that trailing blank lines and comments that
        // belong to the next section stay where they are.
        int insertAfter = sectionLine;
        for (int i = sectionLine + 1; i < m_lines.size() && m_lines[i].kind != Line::Section; ++i) {
            if (m_lines[i].kind == Line::Key)
                insertAfter = i;
        }
        // Without this the new line would be joined onto a last line that has no line end.
        if (m_lines[insertAfter].ending.isEmpty())
            m_lines[insertAfter].ending = ending;
        m_lines.insert(insertAfter + 1, line);
    } else {
        if (!m_lines.isEmpty() && m_lines.last().ending.isEmpty())
            m_lines.last().ending = ending;
        // The section name is trimmed and spelt as the caller gave it. No section of that name
        // matched in any case, so a new one goes at the end.
        m_lines.append(makeLine(encode(u'[' + trimIni(section).toString() + u']'), ending));
        m_lines.append(line);
    }
    return true;
}

QString IniFile::quotedIfNeeded(const QString &value)
{
    // Reading trims blanks and then removes one enclosing pair. So " a" becomes "\" a\"", which
    // reads back as " a", and "'x'" becomes "\"'x'\"".
    const bool changedByReading =
        !value.isEmpty() &&
        (blanks::isIniBlank(value.front()) || blanks::isIniBlank(value.back()) || isEnclosedInQuotes(value));
    return changedByReading ? u'"' + value + u'"' : value;
}

bool IniFile::save(const QString &path)
{
    m_error.clear();
    QString reason;
    // Only contents() is written, so untouched lines keep their bytes.
    if (!saveFileAtomically(path, contents(), &reason)) {
        m_error =
            QStringLiteral("Nie można zapisać pliku %1: %2").arg(QDir::toNativeSeparators(path), reason);
        return false;
    }
    return true;
}

IniFile::Line IniFile::makeLine(const QByteArray &text, const QByteArray &ending) const
{
    Line line;
    line.text = text;
    line.ending = ending;
    describe(line);
    return line;
}

void IniFile::describe(Line &line) const
{
    // Fields are reset so that a line of kind Other carries no stale name or positions.
    line.kind = Line::Other;
    line.name.clear();
    line.foldedName.clear();
    line.nameEnd = line.valueBegin = line.valueEnd = 0;

    const QString units = codeUnits(line.text);
    qsizetype begin = 0;
    qsizetype end = units.size();
    trimRange(units, begin, end);
    // Lines that are blank or start with ";" are Other.
    if (begin == end || units[begin] == u';')
        return;
    if (units[begin] == u'[') {
        // The last "]" within the trimmed text closes the name, so "[a]b]" names "a]b". A "[" line
        // without a later "]" falls through to the key check, making "[a=1" a key named "[a".
        const qsizetype close = QStringView(units).first(end).lastIndexOf(u']');
        if (close > begin) {
            qsizetype nameBegin = begin + 1;
            qsizetype nameEnd = close;
            trimRange(units, nameBegin, nameEnd);
            line.kind = Line::Section;
            line.name = decode(line.text, nameBegin, nameEnd);
            line.foldedName = upperText(line.name);
            return;
        }
    }
    // The first "=" splits the line, so "a=b=c" has the value "b=c". A line without one is Other.
    const qsizetype equals = units.indexOf(u'=');
    if (equals < 0)
        return;
    qsizetype nameBegin = 0;
    qsizetype nameEnd = equals;
    trimRange(units, nameBegin, nameEnd);
    qsizetype valueBegin = equals + 1;
    qsizetype valueEnd = units.size();
    trimRange(units, valueBegin, valueEnd);
    line.kind = Line::Key;
    line.name = decode(line.text, nameBegin, nameEnd);
    line.foldedName = upperText(line.name);
    // setValue keeps the text up to here when it rewrites the line.
    line.nameEnd = nameEnd;
    line.valueBegin = valueBegin;
    line.valueEnd = valueEnd;
}

// The text as code units, one QChar each: the structure of a line (brackets, "=", ";", blanks
// and line ends) is ASCII, which no byte of a Windows-1250 letter nor of a UTF-8 sequence can
// be taken for, so bytes are looked at one by one there; UTF-16 is looked at in its own units.
QString IniFile::codeUnits(const QByteArray &text) const
{
    if (!isUtf16(m_encoding))
        return QString::fromLatin1(text);
    // Dividing by 2 drops a trailing odd byte, which setContents keeps in m_oddByte.
    QString units(text.size() / 2, Qt::Uninitialized);
    const bool littleEndian = m_encoding == Encoding::Utf16LittleEndian;
    for (qsizetype i = 0; i < units.size(); ++i) {
        const auto first = uchar(text[2 * i]);
        const auto second = uchar(text[2 * i + 1]);
        units[i] = QChar(littleEndian ? char16_t(first | second << 8) : char16_t(first << 8 | second));
    }
    return units;
}

QString IniFile::decode(const QByteArray &text, qsizetype begin, qsizetype end) const
{
    const qsizetype unit = unitSize();
    // begin and end count code units; they become byte offsets here.
    const QByteArrayView bytes = QByteArrayView(text).sliced(begin * unit, (end - begin) * unit);
    switch (m_encoding) {
    case Encoding::Windows1250:
        return cp1250::toUnicode(bytes);
    case Encoding::Utf8:
        return QString::fromUtf8(bytes);
    case Encoding::Utf16LittleEndian:
    case Encoding::Utf16BigEndian:
        break;
    }
    // In UTF-16 a code unit is already a QChar, so rebuilding the units decodes the text.
    return codeUnits(bytes.toByteArray());
}

QByteArray IniFile::encode(const QString &text) const
{
    switch (m_encoding) {
    case Encoding::Windows1250:
        return cp1250::fromUnicode(text);
    case Encoding::Utf8:
        return text.toUtf8();
    case Encoding::Utf16LittleEndian:
    case Encoding::Utf16BigEndian:
        break;
    }
    // Each QChar becomes two bytes in the file's byte order; no mark is added, since m_mark is
    // kept apart.
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    const bool littleEndian = m_encoding == Encoding::Utf16LittleEndian;
    for (const QChar c : text) {
        const auto low = char(c.unicode() & 0xFF);
        const auto high = char(c.unicode() >> 8);
        bytes.append(littleEndian ? low : high);
        bytes.append(littleEndian ? high : low);
    }
    return bytes;
}

qsizetype IniFile::unitSize() const
{
    return isUtf16(m_encoding) ? 2 : 1;
}

// Not const because the reason for a refusal goes into m_error.
bool IniFile::canStore(const QString &text)
{
    if (m_encoding == Encoding::Windows1250) {
        const QString unmappable = cp1250::unmappableCharacters(text);
        if (unmappable.isEmpty())
            return true;
        m_error = QStringLiteral("Znaków „%1” nie można zapisać w pliku ustawień (kodowanie Windows-1250).")
                      .arg(unmappable);
        return false;
    }
    // UTF-16 holds whatever a QString holds; UTF-8 every character, but not half of a surrogate
    // pair.
    const QByteArray encoded = encode(text);
    // A round trip through the file's encoding must give back the same text. A lone surrogate does
    // not survive UTF-8, so it is refused. Dividing the byte count by unitSize gives decode its
    // code units.
    if (decode(encoded, 0, encoded.size() / unitSize()) == text)
        return true;
    m_error = QStringLiteral("Tekst zawiera niepoprawny znak Unicode, którego nie można zapisać w pliku "
                             "ustawień (kodowanie UTF-8).");
    return false;
}

int IniFile::findSection(const QString &section) const
{
    // Trimmed and folded like the stored names, so " general " finds "[GENERAL]". The first match
    // wins.
    const QString wanted = upperText(trimIni(section));
    for (int i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].kind == Line::Section && m_lines[i].foldedName == wanted)
            return i;
    }
    return -1;
}

int IniFile::findKey(int sectionLine, const QString &key) const
{
    if (sectionLine < 0)
        return -1;
    const QString wanted = upperText(trimIni(key));
    // The scan stops at the next section line, so keys of a later section with the same name are
    // never found.
    for (int i = sectionLine + 1; i < m_lines.size() && m_lines[i].kind != Line::Section; ++i) {
        if (m_lines[i].kind == Line::Key && m_lines[i].foldedName == wanted)
            return i;
    }
    return -1;
}

// An LF-only file gets LF on the lines added to it. An empty file, or one whose only line has no
// ending, gets CR LF encoded in the file's encoding.
QByteArray IniFile::defaultEnding() const
{
    for (const Line &line : m_lines) {
        if (!line.ending.isEmpty())
            return line.ending;
    }
    return encode(QStringLiteral("\r\n"));
}

} // namespace wirs
