// regista-import: the register import without a window.
//
//   regista-import [--local] [--register DIR] [--report FILE] [SOURCE]
//   regista-import [--local] [--register DIR] --from-register DIR|URI
//
// SOURCE is an interchange file or an http(s) address; without it the federation register is
// downloaded from the address in the settings file. A missing register folder, or an empty one,
// gets a new register first. With --from-register the tool imports nothing: it moves a whole
// register (a folder's, as a rule) into the register that --register or the settings file name,
// typically one on a PostgreSQL server. The exit status is one of ExitCode below, and --help
// lists them.

#include "Download.h"
#include "PolishTexts.h"
#include "RecordRules.h"
#include "RegistaSetup.h"
#include "RegisterDatabase.h"
#include "RegisterImport.h"
#include "RegisterMove.h"
#include "RegisterTable.h"
#include "SharedSettings.h"

#include "FileLookup.h"
#include "Numbers.h"

#include <QBuffer>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <chrono>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The values are the process exit status and are documented in ExitCodesHelp. SomeRejected is 1,
// the same status that QCommandLineParser::process() would exit with on a bad option.
enum ExitCode { AllStored = 0, SomeRejected = 1, NothingImported = 2, StoppedPartway = 3 };

// main appends this after DescriptionHelp and a blank line, so --help prints it after the
// description.
const QString ExitCodesHelp =
    u"Kody wyjścia: 0 - wszystkie rekordy zapisane lub bez zmian (przy przenoszeniu: wszyscy zawodnicy "
    "przeniesieni i zgodni ze źródłem); 1 - niektóre rekordy odrzucone (raport); 2 - nic nie zaimportowano "
    "ani nie przeniesiono; 3 - import lub przenoszenie przerwane w trakcie albo baza docelowa różni się "
    "od źródła, zapisana część zostaje w bazie."_s;

// What --help says besides the options: it is also the manual page's description.
const QString DescriptionHelp =
    u"Import pliku wymiany do bazy nazwisk albo przeniesienie całej bazy w inne miejsce (np. na serwer).\n\n"
    "Bez SOURCE baza federacji jest pobierana spod adresu AdresBazy z sekcji [ZavavURL] pliku "
    "ustawień. Bazą jest katalog BazaZOZA (z --local: BazaLokalna) z sekcji [Kartoteki], o ile "
    "nie podano --register; brakujący albo pusty katalog dostaje nową bazę. Adres postgresql://... "
    "(parametr register= nazywa tabelę, domyślnie bazai) wskazuje bazę na serwerze PostgreSQL, "
    "zakładaną tam, gdy jej brak.\n\n"
    "Z --from-register program niczego nie importuje, tylko przenosi całą bazę: kopiuje wszystkich "
    "zawodników z bazy źródłowej (katalogu z BAZAI.DB albo adresu postgresql://...) do bazy docelowej, "
    "wybranej jak przy imporcie i zakładanej, gdy jej brak. Baza docelowa musi być pusta, żeby nie "
    "wymieszać dwóch baz. Zawodnicy są zapisywani partiami po %1; po każdej partii program podaje, "
    "ilu już przeniesiono. Na koniec czyta bazę docelową od nowa i porównuje każdego zawodnika ze "
    "źródłem. Baza źródłowa zostaje bez zmian.\n\n"
    "Plik ustawień "
    "wskazuje zmienna środowiska WINWIRS_INI. Bez --report raport trafia obok programu, a gdy "
    "program jest zainstalowany albo tam nie można pisać, do katalogu danych użytkownika."_s.arg(
        regista::RegisterMove::DefaultBatchSize);

// One stream on stdout, created on first use; all normal output goes through it, and Qt::endl
// flushes it.
QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

// Every failure message goes to this one stream on stderr; the exit status, not the text, tells a
// script what kind of failure it was.
QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

bool isAddress(const QString &source)
{
    return source.startsWith(u"http://"_s, Qt::CaseInsensitive) ||
           source.startsWith(u"https://"_s, Qt::CaseInsensitive);
}

// The source, open for reading, or nullptr after saying why there is none. A download is held
// in `body` (it is bounded in size); a file is read as the import goes.
std::unique_ptr<QIODevice> openSource(const QString &source, QByteArray &body,
                                      std::optional<std::chrono::seconds> timeout)
{
    // A file is opened here but read only as the import goes, so its size is not bounded the way a
    // download's is.
    if (!isAddress(source)) {
        auto file = std::make_unique<QFile>(source);
        if (file->open(QIODevice::ReadOnly))
            return file;
        err() << source << u": "_s << wirs::polishSystemError(file->errorString()) << Qt::endl;
        return nullptr;
    }
    // The timeout is applied only when one is known; otherwise Download keeps its own default
    // overall limit.
    regista::Download download;
    if (timeout)
        download.setOverallTimeout(*timeout);
    regista::Download::Result result = download.get(source);
    // The QBuffer reads from `body`, which the caller owns. main declares `body` before `input`,
    // so the buffer is destroyed before the bytes it reads.
    switch (result.status) {
    case regista::Download::Status::Body: {
        body = std::move(result.body);
        auto buffer = std::make_unique<QBuffer>(&body);
        buffer->open(QIODevice::ReadOnly);
        return buffer;
    }
    // A server answer that is not an interchange file gets the same message as a file whose header
    // the import rejects.
    case regista::Download::Status::BadFormat:
        err() << regista::RegisterImport::badFormatMessage(source) << Qt::endl;
        return nullptr;
    case regista::Download::Status::NoConnection:
        break;
    }
    // A timeout's detail is already a whole message for the user, so it is printed alone, without
    // the "no connection" wording.
    if (result.stop == regista::Download::Stop::TimedOut) {
        err() << result.detail << Qt::endl;
        return nullptr;
    }
    err() << u"Brak połączenia: "_s << source;
    if (!result.detail.isEmpty())
        err() << u" ("_s << result.detail << u")"_s;
    err() << Qt::endl;
    return nullptr;
}

// A register folder that does not exist yet, or is empty, gets a new register, as Regista gives
// one at its first start; a folder that holds something else is no place for one. False after
// saying why.
bool prepareRegisterFolder(const QString &directory)
{
    // create() is called even when the table already exists. `existed` is read first only to
    // decide whether to announce a new register. The error text passes through withoutPassword
    // with the address before it is printed.
    if (wirs::isServerLocation(directory)) {
        try {
            const bool existed = wirs::RegisterTable::exists(directory);
            wirs::RegisterTable::create(directory);
            if (!existed)
                out() << u"Założono nową bazę: %1."_s.arg(wirs::registerLocationName(directory)) << Qt::endl;
        } catch (const wirs::DatabaseError &error) {
            err() << wirs::withoutPassword(error.userText(), directory) << Qt::endl;
            return false;
        }
        return true;
    }
    const QDir folder(directory);
    // A database file without the marker file is a register of an older layout. The tool refuses
    // it instead of converting it, and stops.
    if (!wirs::RegisterTable::databaseFile(directory).isEmpty()) {
        if (!wirs::files::findFile(directory, QStringView(wirs::RegisterTable::MarkerFileName)).isEmpty())
            return true;
        err() << regista::oldLayoutMessage(directory) << Qt::endl;
        return false;
    }
    // Hidden and system entries count too, so a folder holding only hidden files is not taken as
    // empty.
    if (folder.exists() &&
        !folder.isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        err() << u"Katalog %1 nie zawiera bazy zawodników, a nie jest pusty: nowej bazy w nim nie założono."_s
                     .arg(QDir::toNativeSeparators(directory))
              << Qt::endl;
        return false;
    }
    // mkpath also succeeds for a folder that already exists empty, and creates any missing parent
    // folders.
    if (!QDir().mkpath(directory)) {
        err() << u"Nie można utworzyć katalogu %1."_s.arg(QDir::toNativeSeparators(directory)) << Qt::endl;
        return false;
    }
    try {
        wirs::RegisterTable::create(directory);
    } catch (const wirs::DatabaseError &error) {
        err() << error.userText() << Qt::endl;
        return false;
    }
    out() << u"Założono nową bazę w katalogu %1."_s.arg(QDir::toNativeSeparators(directory)) << Qt::endl;
    return true;
}

// Moves the register at `source` into the one at `target`, set up first when missing, as an
// import does.
int moveRegister(const QString &source, const QString &target)
{
    // The pair of locations is checked before the target is prepared, so a refused move leaves no
    // new register behind.
    const regista::RegisterMove move(source, target);
    if (const QString problem = move.problem(); !problem.isEmpty()) {
        err() << problem << Qt::endl;
        return NothingImported;
    }
    if (!prepareRegisterFolder(target))
        return NothingImported;
    // Called after each batch, so a large move prints one line per batch.
    const regista::RegisterMove::Result result = move.run([](int copied, int total) {
        out() << u"Przeniesiono %1 z %2 zawodników"_s.arg(copied).arg(total) << Qt::endl;
    });
    // Moved exits with 0 and Refused with 2. Stopped and CheckFailed print the same message first,
    // then part ways below.
    switch (result.outcome) {
    case regista::RegisterMove::Outcome::Moved:
        out() << u"Przeniesiono %1 zawodników z %2 do %3."_s.arg(QString::number(result.copied),
                                                                 move.sourceName(), move.targetName())
              << Qt::endl;
        return AllStored;
    case regista::RegisterMove::Outcome::Refused:
        err() << result.message << Qt::endl;
        return NothingImported;
    case regista::RegisterMove::Outcome::Stopped:
    case regista::RegisterMove::Outcome::CheckFailed:
        break;
    }
    err() << result.message << Qt::endl;
    // Only a stop with nothing copied counts as nothing moved. For example, Stopped with 0 copied
    // exits with 2, while Stopped with 500 of 1200 reports "500 z 1200" and exits with 3.
    // CheckFailed always exits with 3, even with 0 copied.
    if (result.outcome == regista::RegisterMove::Outcome::Stopped && result.copied == 0) {
        err() << u"Nic nie przeniesiono."_s << Qt::endl;
        return NothingImported;
    }
    const QString kept = u"%1 z %2"_s.arg(result.copied).arg(result.total);
    if (result.outcome == regista::RegisterMove::Outcome::Stopped) {
        err() << u"Przenoszenie nie zostało dokończone; zawodnicy już zapisani (%1) zostają w bazie %2."_s
                     .arg(kept, move.targetName());
    } else {
        err()
            << u"Przeniesieni zawodnicy (%1) zostają w bazie %2; sprawdź ją, zanim zaczniesz z niej korzystać."_s
                   .arg(kept, move.targetName());
    }
    err() << Qt::endl;
    return StoppedPartway;
}

} // namespace

// Options are parsed and checked before anything is read, created or downloaded. The register
// location is then chosen, and the run branches to a register move or an import.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    wirs::installQtPolishTranslation(app);
    QCommandLineParser parser;
    parser.setApplicationDescription(DescriptionHelp + u"\n\n"_s + ExitCodesHelp);
    // Qt's own help option describes itself in English.
    const QCommandLineOption helpOption({u"h"_s, u"help"_s}, u"Wyświetla tę pomoc."_s);
    parser.addOption(helpOption);
    const QCommandLineOption localOption(u"local"_s, u"Baza lokalna zamiast bazy ZOZA."_s);
    const QCommandLineOption registerOption(
        u"register"_s, u"Katalog bazy albo adres serwera PostgreSQL (postgresql://...)."_s, u"DIR|URI"_s);
    const QCommandLineOption reportOption(u"report"_s, u"Plik raportu."_s, u"FILE"_s);
    const QCommandLineOption fromRegisterOption(
        u"from-register"_s,
        u"Przenosi całą bazę z tego katalogu albo adresu serwera do pustej bazy docelowej, zamiast importu."_s,
        u"DIR|URI"_s);
    const QCommandLineOption timeoutOption(
        u"timeout"_s, u"Najdłuższy czas pobierania w sekundach (domyślnie z ustawień, inaczej 600)."_s,
        u"SECONDS"_s);
    // Options are listed in --help in the order they were added, with help first.
    parser.addOptions({localOption, registerOption, reportOption, timeoutOption, fromRegisterOption});
    parser.addPositionalArgument(u"SOURCE"_s, u"Plik lub adres http(s); nie z --from-register."_s);
    // A wrong option imports nothing, and says so with that exit code, not with the 1 that
    // QCommandLineParser::process() would end with and that means rejected lines here.
    if (!parser.parse(QCoreApplication::arguments())) {
        err() << parser.errorText() << Qt::endl;
        return NothingImported;
    }
    // showHelp() prints and ends the process with the given code. So --help exits with 0, and more
    // than one SOURCE exits with 2 after the help text.
    if (parser.isSet(helpOption))
        parser.showHelp(AllStored);
    if (parser.positionalArguments().size() > 1)
        parser.showHelp(NothingImported);

    const bool local = parser.isSet(localOption);
    // The settings are read as Regista would read them when started with --local, so the local
    // register folder is the one chosen.
    const regista::RegistaSetup setup =
        regista::readRegistaSetup(local ? QStringList{u"--local"_s} : QStringList{});
    // --register wins over the settings file; only the settings' path is translated by
    // localPathFromWindows.
    const QString directory = parser.isSet(registerOption) ? parser.value(registerOption)
                                                           : wirs::localPathFromWindows(setup.directory);

    // A move takes no SOURCE, --report or --timeout; any of them makes the run exit with 2 before
    // anything is touched.
    if (parser.isSet(fromRegisterOption)) {
        if (!parser.positionalArguments().isEmpty()) {
            err()
                << u"Z --from-register nie podaje się pliku ani adresu do importu (SOURCE): przenoszona jest "
                   u"cała baza."_s
                << Qt::endl;
            return NothingImported;
        }
        if (parser.isSet(reportOption) || parser.isSet(timeoutOption)) {
            err() << u"Opcje --report i --timeout dotyczą importu, nie przenoszenia bazy (--from-register)."_s
                  << Qt::endl;
            return NothingImported;
        }
        return moveRegister(parser.value(fromRegisterOption), directory);
    }

    // --timeout overrides the settings' limit. When neither gives one, the optional stays empty
    // and Download's default applies.
    std::optional<std::chrono::seconds> timeout = setup.downloadTimeout;
    if (parser.isSet(timeoutOption)) {
        // "120" gives two minutes; "0", "-5" and "abc" are refused with exit status 2.
        const std::optional<int> seconds = wirs::parseInteger(parser.value(timeoutOption));
        if (!seconds || *seconds <= 0) {
            err() << u"Niepoprawny czas pobierania: "_s << parser.value(timeoutOption) << Qt::endl;
            return NothingImported;
        }
        timeout = std::chrono::seconds(*seconds);
    }

    // value(0) is an empty string when no SOURCE was given.
    QString source = parser.positionalArguments().value(0);
    if (source.isEmpty()) {
        // The local register has no service to come from.
        if (local) {
            err() << u"Brak pliku do importu."_s << Qt::endl;
            return NothingImported;
        }
        source = setup.downloadAddress;
    }

    // The register is prepared and opened before the source is opened, so a missing folder gets
    // its new register even if the download then fails.
    if (!prepareRegisterFolder(directory))
        return NothingImported;
    wirs::RegisterTable table;
    try {
        table.open(directory);
    } catch (const wirs::DatabaseError &error) {
        err() << wirs::registerLocationName(directory) << u": "_s << error.userText() << Qt::endl;
        return NothingImported;
    }
    // Said before anything is read or downloaded: nothing of it could be stored.
    if (table.isReadOnly()) {
        err() << wirs::DatabaseError(wirs::DatabaseErrorKind::ReadOnly, wirs::registerLocationName(directory))
                     .userText()
              << Qt::endl;
        return NothingImported;
    }
    // The rules take their lists from the settings and seed their counter from the opened table
    // before being attached to it.
    regista::RecordRules rules(setup.lists);
    rules.seedCounter(table);
    rules.attach(table, nullptr, nullptr);

    // Must outlive `input`, which for a download is a QBuffer over these bytes; declaring it first
    // makes it be destroyed last.
    QByteArray body;
    const std::unique_ptr<QIODevice> input = openSource(source, body, timeout);
    if (!input)
        return NothingImported;

    // Without --report, RegisterImport picks a path from the program's own location.
    const QString reportPath =
        parser.isSet(reportOption)
            ? parser.value(reportOption)
            : regista::RegisterImport::reportPathFor(QCoreApplication::applicationFilePath());
    regista::RegisterImport import(table, rules);
    const regista::RegisterImport::Outcome outcome = import.run(*input, reportPath);
    // A bad header or a report that cannot be created ends the run with 2 and no counts. Finished
    // and Stopped both go on to print the counts.
    switch (outcome) {
    case regista::RegisterImport::Outcome::BadHeader:
        err() << regista::RegisterImport::badFormatMessage(source) << Qt::endl;
        return NothingImported;
    case regista::RegisterImport::Outcome::ReportNotCreated:
        err() << reportPath << u": "_s << import.errorString() << Qt::endl;
        return NothingImported;
    case regista::RegisterImport::Outcome::Finished:
    case regista::RegisterImport::Outcome::Stopped:
        break;
    }

    const regista::ImportCounts &counts = import.counts();
    out() << u"Ilość przeczytanych rekordów: "_s << counts.linesRead << Qt::endl
          << u"Ilość nowych rekordów: "_s << counts.added << Qt::endl
          << u"Ilość zmienionych rekordów: "_s << counts.changed << Qt::endl
          << u"Raport w pliku: "_s << reportPath << Qt::endl;
    // The warning does not change the output order; the exit status at the end tells whether
    // records were rejected.
    if (counts.rejected)
        out() << u"UWAGA! napotkano błędne rekordy!"_s << Qt::endl;
    // Rejected lines are not counted as kept. For example, 30 added and 12 changed give 42 kept
    // and exit status 3; 0 kept gives exit status 2.
    if (outcome == regista::RegisterImport::Outcome::Stopped) {
        err() << import.errorString() << Qt::endl;
        const int kept = counts.added + counts.changed;
        if (kept == 0)
            return NothingImported;
        err() << u"Import przerwany; w bazie zostało zapisanych rekordów: "_s << kept << Qt::endl;
        return StoppedPartway;
    }
    // A finished import exits with 1 if any line was rejected, else with 0, including when every
    // record was unchanged.
    return counts.rejected ? SomeRejected : AllStored;
}
