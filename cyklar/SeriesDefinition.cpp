#include "SeriesDefinition.h"

#include "AtomicFile.h"
#include "Cp1250.h"
#include "FileLookup.h"
#include "IniFile.h"
#include "NameCase.h"
#include "Numbers.h"
#include "SharedSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>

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
const QString KeyStosuj = u"Stosuj"_s;
const QString Tak = u"TAK"_s;
const QString Nie = u"NIE"_s;

// A number of the file: a whole decimal number, or 0. The reader has already taken the blanks
// off the value, as Windows does; what remains must be the number and nothing else.
int number(const wirs::IniFile &ini, const QString &section, const QString &key)
{
    return wirs::parseInteger(ini.value(section, key).value_or(QString())).value_or(0);
}

QString text(const wirs::IniFile &ini, const QString &section, const QString &key)
{
    return ini.value(section, key).value_or(QString());
}

// The highest n of the keys `prefix` n present in the section, so that a huge count in the file
// cannot make the reader walk through keys that are not there.
int highestNumberedKey(const wirs::IniFile &ini, const QString &section, const QString &prefix)
{
    const QString upperPrefix = wirs::upperText(prefix);
    int highest = 0;
    for (const QString &key : ini.keys(section)) {
        const QString upperKey = wirs::upperText(key);
        if (!upperKey.startsWith(upperPrefix))
            continue;
        const QStringView digits = QStringView(upperKey).sliced(upperPrefix.size());
        if (digits.isEmpty() || !digits.front().isDigit())
            continue;
        highest = std::max(highest, wirs::parseInteger(digits).value_or(0));
    }
    return highest;
}

QString numbered(const QString &prefix, int n)
{
    return prefix + QString::number(n);
}

// A name or path as the file holds it: trimmed, without line breaks, with "?" for what
// Windows-1250 cannot hold (as the file has always been written), and quoted when it would
// otherwise lose its own enclosing quotes on reading.
QString storableText(QStringView text)
{
    QString value = wirs::trimText(text);
    value.replace(u'\r', u' ');
    value.replace(u'\n', u' ');
    return wirs::IniFile::quotedIfNeeded(wirs::cp1250::toUnicode(wirs::cp1250::fromUnicode(value)));
}

void readRules(const wirs::IniFile &ini, SeriesRules &rules)
{
    rules = SeriesRules();
    rules.individual = wirs::upperText(text(ini, SectionRegulamin, KeyParami)) == Nie;
    rules.all = wirs::upperText(text(ini, SectionRegulamin, KeyWszystkie)) == Tak;
    rules.applied = wirs::upperText(text(ini, SectionRegulamin, KeyStosuj)) == Tak;
    if (rules.all)
        return;
    rules.best = number(ini, SectionRegulamin, KeyLepsze);
    if (rules.best > 0)
        return;
    rules.maxy = number(ini, SectionRegulamin, KeyMaxy);
    rules.impy = number(ini, SectionRegulamin, KeyImpy);
    rules.indy = number(ini, SectionRegulamin, KeyIndy);
    rules.team = number(ini, SectionRegulamin, KeyTeam);
    rules.normalize();
}

// "Waga" k = n puts the n-th tournament of the file at place k of the tie-break order. When
// tournaments before it were left out the entry has moved up; it keeps its place in the order.
// A position that no listed entry takes is closed up, so that the order is always 1..K and
// writes back as it reads.
void readTieBreakOrder(const wirs::IniFile &ini, const QHash<int, int> &placeOfFileNumber,
                       QList<TournamentEntry> &entries)
{
    for (int k = 1;; ++k) {
        const int n = number(ini, SectionRegulamin, numbered(KeyWaga, k));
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
    // Counts that cancel out (2 and -2) count no tournament either: then every tournament counts.
    if (!all && best <= 0 && typeCountSum() == 0)
        all = true;
    if (all)
        best = 0;
    if (all || best > 0)
        maxy = impy = indy = team = 0;
}

int SeriesDefinition::tieBreakCount() const
{
    int highest = 0;
    for (const TournamentEntry &e : entries)
        highest = std::max(highest, e.tieBreak);
    return highest;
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

QString resolveResultFile(const QString &definitionPath, const QString &resultFile)
{
    if (resultFile.isEmpty())
        return {};
    QString path = wirs::localPathFromWindows(resultFile);
    if (path == resultFile) {
#ifndef Q_OS_WIN
        path.replace(u'\\', u'/');
#endif
        if (QDir::isRelativePath(path))
            path = QFileInfo(definitionPath).absoluteDir().filePath(path);
    }
    const QString found = wirs::files::findIgnoringCase(path);
    return QFileInfo(found).isFile() ? found : QString();
}

void parseSeriesDefinition(const QString &path, const DefinitionFileText &file, SeriesDefinition &definition,
                           const ResultLoader &load)
{
    definition.path = path;
    definition.entries.clear();
    definition.rules = SeriesRules();

    wirs::IniFile ini;
    ini.setContents(file.bytes);
    const int count = number(ini, SectionTurnieje, KeyIleT);
    if (count <= 0)
        return;

    QHash<int, int> placeOfFileNumber;
    const int last = std::min(count, highestNumberedKey(ini, SectionTurnieje, KeyPlik));
    for (int n = 1; n <= last; ++n) {
        const QString resultFile = text(ini, SectionTurnieje, numbered(KeyPlik, n));
        // A path of blanks and control characters names no file, and would be written back empty.
        if (wirs::trimText(resultFile).isEmpty())
            continue;
        const QString found = resolveResultFile(path, resultFile);
        const int place = int(definition.entries.size());
        definition.entries.append(
            {text(ini, SectionTurnieje, numbered(KeyNazwa, n)), resultFile, 0, found.isEmpty()});
        placeOfFileNumber.insert(n, place);
        const QString description = load ? load(found, place) : QString();
        TournamentEntry &entry = definition.entries[place];
        if (entry.name.isEmpty())
            entry.name = description;
        if (wirs::trimText(entry.name).isEmpty())
            entry.name = fallbackName(resultFile);
        // A file name of blanks and control characters names nothing, and a tournament kept
        // while its file is away must still have a name.
        if (wirs::trimText(entry.name).isEmpty())
            entry.name = u"Turniej %1"_s.arg(n);
    }
    readTieBreakOrder(ini, placeOfFileNumber, definition.entries);
    readRules(ini, definition.rules);
}

QByteArray seriesDefinitionBytes(const SeriesDefinition &definition)
{
    // A new file, built key by key in the fixed order: each key lands after the last one of its
    // section.
    wirs::IniFile ini;
    const auto set = [&ini](const QString &section, const QString &key, const QString &value) {
        // Cannot fail: the keys are ours and every value is made storable first.
        [[maybe_unused]] const bool stored = ini.setValue(section, key, value);
        Q_ASSERT(stored);
    };
    set(SectionTurnieje, KeyIleT, QString::number(definition.entries.size()));
    for (int i = 0; i < definition.entries.size(); ++i) {
        set(SectionTurnieje, numbered(KeyNazwa, i + 1), storableText(definition.entries[i].name));
        set(SectionTurnieje, numbered(KeyPlik, i + 1), storableText(definition.entries[i].resultFile));
    }
    // Only the keys of the present order are written, so a shortened order leaves no stale
    // "Waga" keys behind to lengthen it again on reading.
    for (int i = 0; i < definition.entries.size(); ++i)
        if (definition.entries[i].tieBreak > 0)
            set(SectionRegulamin, numbered(KeyWaga, definition.entries[i].tieBreak), QString::number(i + 1));
    const SeriesRules &r = definition.rules;
    set(SectionRegulamin, KeyParami, r.individual ? Nie : Tak);
    set(SectionRegulamin, KeyWszystkie, r.all ? Tak : Nie);
    set(SectionRegulamin, KeyLepsze, QString::number(r.best));
    set(SectionRegulamin, KeyMaxy, QString::number(r.maxy));
    set(SectionRegulamin, KeyImpy, QString::number(r.impy));
    set(SectionRegulamin, KeyIndy, QString::number(r.indy));
    set(SectionRegulamin, KeyTeam, QString::number(r.team));
    if (r.applied)
        set(SectionRegulamin, KeyStosuj, Tak);
    return ini.contents();
}

bool writeSeriesDefinition(const SeriesDefinition &definition, QString *error)
{
    if (!definition.isOpen())
        return true;
    QString reason;
    if (!wirs::saveFileAtomically(definition.path, seriesDefinitionBytes(definition), &reason)) {
        if (error)
            *error = u"Nie można zapisać definicji serii w pliku %1: %2."_s.arg(
                QDir::toNativeSeparators(definition.path), reason);
        return false;
    }
    return true;
}

} // namespace cyklar
