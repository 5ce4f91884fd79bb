// regista-import: the register import without a window.
//
//   regista-import [--local] [--register DIR] [--report FILE] [SOURCE]
//
// SOURCE is an interchange file or an http(s) address; without it the federation register is
// downloaded from the address in the settings file. Exit status: 0 when every line was stored
// or needed no change, 1 when some line was rejected, 2 when nothing could be imported.

#include "Cp1250.h"
#include "Download.h"
#include "PolishTexts.h"
#include "RecordRules.h"
#include "RegistaSetup.h"
#include "RegisterImport.h"
#include "RegisterTable.h"
#include "SharedSettings.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace {

enum ExitCode { AllStored = 0, SomeRejected = 1, NothingImported = 2 };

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

// The lines of the source, or false after saying why there are none.
bool readSource(const QString &source, QStringList &lines)
{
    if (!isAddress(source)) {
        QString error;
        if (regista::RegisterImport::readFileLines(source, lines, &error))
            return true;
        err() << source << u": "_s << error << Qt::endl;
        return false;
    }
    regista::Download download;
    const regista::Download::Result result = download.get(source);
    switch (result.status) {
    case regista::Download::Status::Body:
        lines = regista::RegisterImport::splitLines(wirs::cp1250::toUnicode(result.body));
        return true;
    case regista::Download::Status::BadFormat:
        err() << regista::RegisterImport::badFormatMessage(source) << Qt::endl;
        return false;
    case regista::Download::Status::NoConnection:
        break;
    }
    err() << u"Brak połączenia: "_s << source;
    if (!result.detail.isEmpty())
        err() << u" ("_s << result.detail << u")"_s;
    err() << Qt::endl;
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    wirs::installQtPolishTranslation(app);
    QCommandLineParser parser;
    parser.setApplicationDescription(u"Import pliku wymiany do bazy nazwisk."_s);
    parser.addHelpOption();
    const QCommandLineOption localOption(u"local"_s, u"Baza lokalna zamiast bazy ZOZA."_s);
    const QCommandLineOption registerOption(u"register"_s, u"Katalog bazy."_s, u"DIR"_s);
    const QCommandLineOption reportOption(u"report"_s, u"Plik raportu."_s, u"FILE"_s);
    parser.addOptions({localOption, registerOption, reportOption});
    parser.addPositionalArgument(u"SOURCE"_s, u"Plik lub adres http(s)."_s);
    parser.process(app);
    if (parser.positionalArguments().size() > 1)
        parser.showHelp(NothingImported);

    const bool local = parser.isSet(localOption);
    const regista::RegistaSetup setup =
        regista::readRegistaSetup(local ? QStringList{u"--local"_s} : QStringList{});
    const QString directory = parser.isSet(registerOption) ? parser.value(registerOption)
                                                           : wirs::localPathFromWindows(setup.directory);

    QString source = parser.positionalArguments().value(0);
    if (source.isEmpty()) {
        // The local register has no service to come from.
        if (local) {
            err() << u"Brak pliku do importu."_s << Qt::endl;
            return NothingImported;
        }
        source = setup.downloadAddress;
    }

    wirs::RegisterTable table;
    try {
        table.open(directory);
    } catch (const wirs::DatabaseError &error) {
        err() << directory << u": "_s << error.userText() << Qt::endl;
        return NothingImported;
    }
    // Said before anything is read or downloaded: nothing of it could be stored.
    if (table.isReadOnly()) {
        err() << wirs::DatabaseError(wirs::DatabaseErrorKind::ReadOnly, QDir::toNativeSeparators(directory))
                     .userText()
              << Qt::endl;
        return NothingImported;
    }
    regista::RecordRules rules(setup.lists);
    rules.seedCounter(table);
    rules.attach(table, nullptr, nullptr);

    QStringList lines;
    if (!readSource(source, lines))
        return NothingImported;

    const QString reportPath =
        parser.isSet(reportOption)
            ? parser.value(reportOption)
            : regista::RegisterImport::reportPathFor(QCoreApplication::applicationFilePath());
    regista::RegisterImport import(table, rules);
    const regista::RegisterImport::Outcome outcome = import.run(lines, reportPath);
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
        return NothingImported;
    }
    return counts.rejected ? SomeRejected : AllStored;
}
