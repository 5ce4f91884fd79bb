#include "SeriesDefinition.h"

#include "AtomicFile.h"
#include "Cp1250.h"
#include "Numbers.h"
#include "NameCase.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace cyklar {

namespace {

const QString SectionTurnieje = u"Turnieje"_s;
const QString SectionRegulamin = u"Regulamin"_s;
const QString KeyIleT = u"IleT"_s;
const QString KeyNazwa = u"Nazwa"_s;
const QString KeyPlik = u"Plik"_s;
const QString KeyWaga = u"Waga"_s;
const QString KeyParami = u"Parami"_s;
const QString KeyWszystkie = u"Wszystkie"_s;
const QString KeyLepsze = u"Lepsze"_s;
const QString KeyMaxy = u"Maxy"_s;
const QString KeyImpy = u"Impy"_s;
const QString KeyIndy = u"Indy"_s;
const QString KeyTeam = u"Team"_s;
const QString Tak = u"TAK"_s;
const QString Nie = u"NIE"_s;

bool isIniBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\v' || c == u'\f' || c == u'\r' || c == u'\n';
}

QStringView trimIni(QStringView text)
{
    while (!text.isEmpty() && isIniBlank(text.front()))
        text = text.mid(1);
    while (!text.isEmpty() && isIniBlank(text.back()))
        text.chop(1);
    return text;
}

// The keys of a definition file by section, read the way the private-profile functions of
// Windows read them: names without regard to case, the first section and the first key of a
// name win, blanks around names and values dropped, one pair of enclosing quotes removed.
class IniSections {
public:
    explicit IniSections(const QByteArray &bytes)
    {
        const QString text = wirs::cp1250::toUnicode(bytes);
        QString current; // upper-cased name of the section being read; empty outside one
        qsizetype start = 0;
        while (start <= text.size()) {
            qsizetype end = text.indexOf(u'\n', start);
            if (end < 0)
                end = text.size();
            parseLine(trimIni(QStringView(text).mid(start, end - start)), current);
            start = end + 1;
        }
    }

    std::optional<QString> value(const QString &section, const QString &key) const
    {
        const auto s = m_sections.constFind(wirs::upperText(section));
        if (s == m_sections.cend())
            return std::nullopt;
        const auto k = s->constFind(wirs::upperText(key));
        if (k == s->cend())
            return std::nullopt;
        return *k;
    }

    QString text(const QString &section, const QString &key) const
    {
        return value(section, key).value_or(QString());
    }

    int number(const QString &section, const QString &key) const
    {
        return parseWholeNumber(text(section, key)).value_or(0);
    }

    // The highest n of the keys `prefix` n present in the section, so that a huge count in the
    // file cannot make the reader walk through keys that are not there.
    int highestNumberedKey(const QString &section, const QString &prefix) const
    {
        const auto s = m_sections.constFind(wirs::upperText(section));
        if (s == m_sections.cend())
            return 0;
        const QString upperPrefix = wirs::upperText(prefix);
        int highest = 0;
        for (auto k = s->cbegin(); k != s->cend(); ++k) {
            if (!k.key().startsWith(upperPrefix))
                continue;
            const QStringView digits = QStringView(k.key()).mid(upperPrefix.size());
            bool ok = false;
            const int n = digits.toInt(&ok);
            if (ok && n > highest && !digits.isEmpty() && digits.front().isDigit())
                highest = n;
        }
        return highest;
    }

private:
    void parseLine(QStringView line, QString &current)
    {
        if (line.isEmpty() || line.front() == u';')
            return;
        if (line.front() == u'[') {
            const qsizetype close = line.lastIndexOf(u']');
            if (close > 0) {
                const QString name = wirs::upperText(trimIni(line.mid(1, close - 1)));
                // A repeated section is not read: the first one of a name wins.
                if (name.isEmpty() || m_sections.contains(name)) {
                    current.clear();
                } else {
                    current = name;
                    m_sections.insert(name, {});
                }
                return;
            }
        }
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0 || current.isEmpty())
            return;
        const QString key = wirs::upperText(trimIni(line.first(equals)));
        QHash<QString, QString> &keys = m_sections[current];
        if (key.isEmpty() || keys.contains(key))
            return;
        QStringView value = trimIni(line.mid(equals + 1));
        if (value.size() >= 2 && value.front() == u'"' && value.back() == u'"')
            value = value.mid(1, value.size() - 2);
        keys.insert(key, value.toString());
    }

    QHash<QString, QHash<QString, QString>> m_sections;
};

QString numbered(const QString &prefix, int n)
{
    return prefix + QString::number(n);
}

// A name or path as one line of the file: trimmed, without line breaks, and quoted when it
// would otherwise lose its own enclosing quotes on reading.
QString iniValue(QStringView text)
{
    QString value = wirs::trimText(text);
    value.replace(u'\r', u' ');
    value.replace(u'\n', u' ');
    if (value.size() >= 2 && value.front() == u'"' && value.back() == u'"')
        value = u'"' + value + u'"';
    return value;
}

void readRules(const IniSections &ini, SeriesRules &rules)
{
    rules = SeriesRules();
    rules.individual = wirs::upperText(ini.text(SectionRegulamin, KeyParami)) == Nie;
    rules.all = wirs::upperText(ini.text(SectionRegulamin, KeyWszystkie)) == Tak;
    if (rules.all)
        return;
    rules.best = ini.number(SectionRegulamin, KeyLepsze);
    if (rules.best > 0)
        return;
    rules.maxy = ini.number(SectionRegulamin, KeyMaxy);
    rules.impy = ini.number(SectionRegulamin, KeyImpy);
    rules.indy = ini.number(SectionRegulamin, KeyIndy);
    rules.team = ini.number(SectionRegulamin, KeyTeam);
    rules.normalize();
}

// "Waga" k = n puts the n-th tournament of the file at place k of the tie-break order. When
// tournaments before it were left out the entry has moved up; it keeps its place in the order.
// A position that no listed entry takes is closed up, so that the order is always 1..K and
// writes back as it reads.
void readTieBreakOrder(const IniSections &ini, const QHash<int, int> &placeOfFileNumber,
                       QList<TournamentEntry> &entries)
{
    for (int k = 1;; ++k) {
        const int n = ini.number(SectionRegulamin, numbered(KeyWaga, k));
        if (n <= 0)
            break;
        const auto place = placeOfFileNumber.constFind(n);
        if (place != placeOfFileNumber.cend())
            entries[*place].tieBreak = k;
    }
    QList<int> ordered;
    for (int i = 0; i < entries.size(); ++i)
        if (entries[i].tieBreak > 0)
            ordered.append(i);
    std::stable_sort(ordered.begin(), ordered.end(),
                     [&](int a, int b) { return entries[a].tieBreak < entries[b].tieBreak; });
    for (int k = 0; k < ordered.size(); ++k)
        entries[ordered[k]].tieBreak = k + 1;
}

QString fallbackName(const QString &resultFile)
{
    const QFileInfo info(resultFile);
    const QString base = info.completeBaseName();
    return base.isEmpty() ? info.fileName() : base;
}

} // namespace

void SeriesRules::normalize()
{
    if (all) {
        best = maxy = impy = indy = team = 0;
        return;
    }
    if (best > 0) {
        maxy = impy = indy = team = 0;
        return;
    }
    if (typeCountSum() == 0) {
        all = true;
        best = 0;
    }
}

int SeriesDefinition::tieBreakCount() const
{
    int highest = 0;
    for (const TournamentEntry &e : entries)
        highest = std::max(highest, e.tieBreak);
    return highest;
}

std::optional<int> parseWholeNumber(QStringView untrimmed)
{
    return wirs::parseInteger(wirs::trimText(untrimmed));
}

bool readDefinitionFile(const QString &path, DefinitionFileText &file, QString *error)
{
    file.bytes.clear();
    if (!QFileInfo::exists(path))
        return true;
    QFile f(path);
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = u"Nie można odczytać pliku %1"_s.arg(path);
        return false;
    }
    file.bytes = f.readAll();
    return true;
}

void parseSeriesDefinition(const QString &path, const DefinitionFileText &file, SeriesDefinition &definition,
                           const ResultLoader &load)
{
    definition.path = path;
    definition.entries.clear();
    definition.rules = SeriesRules();

    const IniSections ini(file.bytes);
    const int count = ini.number(SectionTurnieje, KeyIleT);
    if (count <= 0)
        return;

    QHash<int, int> placeOfFileNumber;
    const int last = std::min(count, ini.highestNumberedKey(SectionTurnieje, KeyPlik));
    for (int n = 1; n <= last; ++n) {
        const QString resultFile = ini.text(SectionTurnieje, numbered(KeyPlik, n));
        if (resultFile.isEmpty() || !QFileInfo(resultFile).isFile())
            continue;
        const int place = int(definition.entries.size());
        definition.entries.append({ini.text(SectionTurnieje, numbered(KeyNazwa, n)), resultFile, 0});
        placeOfFileNumber.insert(n, place);
        const QString description = load ? load(resultFile, place) : QString();
        TournamentEntry &entry = definition.entries[place];
        if (entry.name.isEmpty())
            entry.name = description;
        if (wirs::trimText(entry.name).isEmpty())
            entry.name = fallbackName(resultFile);
    }
    readTieBreakOrder(ini, placeOfFileNumber, definition.entries);
    readRules(ini, definition.rules);
}

QByteArray seriesDefinitionBytes(const SeriesDefinition &definition)
{
    QString text;
    const auto line = [&text](const QString &key, const QString &value) {
        text += key + u'=' + value + u"\r\n"_s;
    };
    text += u"["_s + SectionTurnieje + u"]\r\n"_s;
    line(KeyIleT, QString::number(definition.entries.size()));
    for (int i = 0; i < definition.entries.size(); ++i) {
        line(numbered(KeyNazwa, i + 1), iniValue(definition.entries[i].name));
        line(numbered(KeyPlik, i + 1), iniValue(definition.entries[i].resultFile));
    }
    // Only the keys of the present order are written, so a shortened order leaves no stale
    // "Waga" keys behind to lengthen it again on reading.
    text += u"["_s + SectionRegulamin + u"]\r\n"_s;
    for (int i = 0; i < definition.entries.size(); ++i)
        if (definition.entries[i].tieBreak > 0)
            line(numbered(KeyWaga, definition.entries[i].tieBreak), QString::number(i + 1));
    const SeriesRules &r = definition.rules;
    line(KeyParami, r.individual ? Nie : Tak);
    line(KeyWszystkie, r.all ? Tak : Nie);
    line(KeyLepsze, QString::number(r.best));
    line(KeyMaxy, QString::number(r.maxy));
    line(KeyImpy, QString::number(r.impy));
    line(KeyIndy, QString::number(r.indy));
    line(KeyTeam, QString::number(r.team));
    return wirs::cp1250::fromUnicode(text);
}

bool writeSeriesDefinition(const SeriesDefinition &definition, QString *error)
{
    if (!definition.isOpen())
        return true;
    if (!wirs::saveFileAtomically(definition.path, seriesDefinitionBytes(definition))) {
        if (error)
            *error = u"Unable to write to %1"_s.arg(definition.path);
        return false;
    }
    return true;
}

} // namespace cyklar
