// regista-import: the register import without a window.
//
//   regista-import [--local] [--register DIR] [--report FILE] [SOURCE]
//
// SOURCE is an interchange file or an http(s) address; without it the federation register is
// downloaded from the address in the settings file. A missing register folder, or an empty one,
// gets a new register first. The exit status is one of ExitCode below, and --help lists them.

#include "Download.h"
#include "PolishTexts.h"
#include "PostgresRegisterDatabase.h"
#include "RecordRules.h"
#include "RegistaSetup.h"
#include "RegisterImport.h"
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

enum ExitCode { AllStored = 0, SomeRejected = 1, NothingImported = 2, StoppedPartway = 3 };

const QString ExitCodesHelp =
    u"Kody wyjścia: 0 - wszystkie rekordy zapisane lub bez zmian; 1 - niektóre rekordy odrzucone "
    "(raport); 2 - nic nie zaimportowano; 3 - import przerwany w trakcie, zapisana część zostaje w bazie."_s;

// What --help says besides the options: it is also the manual page's description.
const QString DescriptionHelp =
    u"Import pliku wymiany do bazy nazwisk.\n\n"
    "Bez SOURCE baza federacji jest pobierana spod adresu AdresBazy z sekcji [ZavavURL] pliku "
    "ustawień. Bazą jest katalog BazaZOZA (z --local: BazaLokalna) z sekcji [Kartoteki], o ile "
    "nie podano --register; brakujący albo pusty katalog dostaje nową bazę. Adres postgresql://... "
    "(parametr register= nazywa tabelę, domyślnie bazai) wskazuje bazę na serwerze PostgreSQL, "
    "zakładaną tam, gdy jej brak. Plik ustawień "
    "wskazuje zmienna środowiska WINWIRS_INI. Bez --report raport trafia obok programu, a gdy "
    "program jest zainstalowany albo tam nie można pisać, do katalogu danych użytkownika."_s;

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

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
    if (!isAddress(source)) {
        auto file = std::make_unique<QFile>(source);
        if (file->open(QIODevice::ReadOnly))
            return file;
        err() << source << u": "_s << wirs::polishSystemError(file->errorString()) << Qt::endl;
        return nullptr;
    }
    regista::Download download;
    if (timeout)
        download.setOverallTimeout(*timeout);
    regista::Download::Result result = download.get(source);
    switch (result.status) {
    case regista::Download::Status::Body: {
        body = std::move(result.body);
        auto buffer = std::make_unique<QBuffer>(&body);
        buffer->open(QIODevice::ReadOnly);
        return buffer;
    }
    case regista::Download::Status::BadFormat:
        err() << regista::RegisterImport::badFormatMessage(source) << Qt::endl;
        return nullptr;
    case regista::Download::Status::NoConnection:
        break;
    }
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

// A register's location for messages: a folder as the system writes it, a server without the
// password that its URI may hold.
QString displayLocation(const QString &location)
{
    if (!wirs::isServerLocation(location))
        return QDir::toNativeSeparators(location);
    const std::optional<wirs::ServerLocation> server = wirs::parseServerLocation(location);
    return server ? server->displayName : QString();
}

// A register folder that does not exist yet, or is empty, gets a new register, as Regista gives
// one at its first start; a folder that holds something else is no place for one. False after
// saying why.
bool prepareRegisterFolder(const QString &directory)
{
    if (wirs::isServerLocation(directory)) {
        try {
            const bool existed = wirs::RegisterTable::exists(directory);
            wirs::RegisterTable::create(directory);
            if (!existed)
                out() << u"Założono nową bazę: %1."_s.arg(displayLocation(directory)) << Qt::endl;
        } catch (const wirs::DatabaseError &error) {
            err() << error.userText() << Qt::endl;
            return false;
        }
        return true;
    }
    const QDir folder(directory);
    if (!wirs::RegisterTable::databaseFile(directory).isEmpty()) {
        if (!wirs::files::findFile(directory, QStringView(wirs::RegisterTable::MarkerFileName)).isEmpty())
            return true;
        err()
            << u"Baza w katalogu %1 ma dawny układ: najpierw uruchom program Regista, który ją przekształci."_s
                   .arg(QDir::toNativeSeparators(directory))
            << Qt::endl;
        return false;
    }
    if (folder.exists() &&
        !folder.isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        err() << u"Katalog %1 nie zawiera bazy zawodników, a nie jest pusty: nowej bazy w nim nie założono."_s
                     .arg(QDir::toNativeSeparators(directory))
              << Qt::endl;
        return false;
    }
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

} // namespace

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
    const QCommandLineOption timeoutOption(
        u"timeout"_s, u"Najdłuższy czas pobierania w sekundach (domyślnie z ustawień, inaczej 600)."_s,
        u"SECONDS"_s);
    parser.addOptions({localOption, registerOption, reportOption, timeoutOption});
    parser.addPositionalArgument(u"SOURCE"_s, u"Plik lub adres http(s)."_s);
    // A wrong option imports nothing, and says so with that exit code, not with the 1 that
    // QCommandLineParser::process() would end with and that means rejected lines here.
    if (!parser.parse(QCoreApplication::arguments())) {
        err() << parser.errorText() << Qt::endl;
        return NothingImported;
    }
    if (parser.isSet(helpOption))
        parser.showHelp(AllStored);
    if (parser.positionalArguments().size() > 1)
        parser.showHelp(NothingImported);

    const bool local = parser.isSet(localOption);
    const regista::RegistaSetup setup =
        regista::readRegistaSetup(local ? QStringList{u"--local"_s} : QStringList{});
    const QString directory = parser.isSet(registerOption) ? parser.value(registerOption)
                                                           : wirs::localPathFromWindows(setup.directory);

    std::optional<std::chrono::seconds> timeout = setup.downloadTimeout;
    if (parser.isSet(timeoutOption)) {
        const std::optional<int> seconds = wirs::parseInteger(parser.value(timeoutOption));
        if (!seconds || *seconds <= 0) {
            err() << u"Niepoprawny czas pobierania: "_s << parser.value(timeoutOption) << Qt::endl;
            return NothingImported;
        }
        timeout = std::chrono::seconds(*seconds);
    }

    QString source = parser.positionalArguments().value(0);
    if (source.isEmpty()) {
        // The local register has no service to come from.
        if (local) {
            err() << u"Brak pliku do importu."_s << Qt::endl;
            return NothingImported;
        }
        source = setup.downloadAddress;
    }

    if (!prepareRegisterFolder(directory))
        return NothingImported;
    wirs::RegisterTable table;
    try {
        table.open(directory);
    } catch (const wirs::DatabaseError &error) {
        err() << displayLocation(directory) << u": "_s << error.userText() << Qt::endl;
        return NothingImported;
    }
    // Said before anything is read or downloaded: nothing of it could be stored.
    if (table.isReadOnly()) {
        err() << wirs::DatabaseError(wirs::DatabaseErrorKind::ReadOnly, displayLocation(directory)).userText()
              << Qt::endl;
        return NothingImported;
    }
    regista::RecordRules rules(setup.lists);
    rules.seedCounter(table);
    rules.attach(table, nullptr, nullptr);

    QByteArray body;
    const std::unique_ptr<QIODevice> input = openSource(source, body, timeout);
    if (!input)
        return NothingImported;

    const QString reportPath =
        parser.isSet(reportOption)
            ? parser.value(reportOption)
            : regista::RegisterImport::reportPathFor(QCoreApplication::applicationFilePath());
    regista::RegisterImport import(table, rules);
    const regista::RegisterImport::Outcome outcome = import.run(*input, reportPath);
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
    if (counts.rejected)
        out() << u"UWAGA! napotkano błędne rekordy!"_s << Qt::endl;
    if (outcome == regista::RegisterImport::Outcome::Stopped) {
        err() << import.errorString() << Qt::endl;
        const int kept = counts.added + counts.changed;
        if (kept == 0)
            return NothingImported;
        err() << u"Import przerwany; w bazie zostało zapisanych rekordów: "_s << kept << Qt::endl;
        return StoppedPartway;
    }
    return counts.rejected ? SomeRejected : AllStored;
}
