// wirs-make-demo <demo folder>
//
// Writes the demo folder: settings, the two registers as interchange files, a pairs and a
// teams tournament, and a series. Everything comes from fixed seeds, so running it again
// gives the same bytes. Before it reports success it checks that the generator repeats
// itself and that each register file loads back, player for player, through the same code
// the loader uses.

#include "DemoFolder.h"
#include "InterchangeFile.h"
#include "TextOutput.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>

using namespace wirs;
using namespace wirs::generator;

namespace {

// Empty when the register built from the file holds exactly the expected players.
QString checkLoadsBack(const QString &file, const QList<PlayerRecord> &expected)
{
    QTemporaryDir temp;
    if (!temp.isValid())
        return QStringLiteral("cannot create a temporary folder");
    const QString directory = temp.filePath(QStringLiteral("register"));
    const RegisterLoad load = loadRegisterFromInterchange(file, directory);
    if (!load.error.isEmpty())
        return load.error;
    if (load.players != expected.size())
        return QStringLiteral("%1: %2 players read back, %3 written")
            .arg(file)
            .arg(load.players)
            .arg(expected.size());

    RegisterTable table;
    table.open(directory);
    table.selectIndex(QString());
    if (table.recordCount() != expected.size())
        return QStringLiteral("%1: the register holds %2 players, %3 written")
            .arg(file)
            .arg(table.recordCount())
            .arg(expected.size());
    // The players were generated in identifier order, which is the primary index's order.
    for (int i = 0; i < table.recordCount(); ++i) {
        if (table.recordAt(i) != expected[i])
            return QStringLiteral("%1: player %2 (ID %3) differs after loading")
                .arg(file)
                .arg(i + 1)
                .arg(expected[i][Field::ID]);
    }
    return {};
}

int fail(const QString &message)
{
    std::fprintf(stderr, "wirs-make-demo: %s\n", qUtf8Printable(message));
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: wirs-make-demo <demo folder>\n");
        return 2;
    }
    const QDir folder(args[1]);

    try {
        const DemoRegisters registers = demoRegisters();
        if (!(demoRegisters() == registers))
            return fail(QStringLiteral("the player generator gave different players for the same seed"));

        QString error;
        if (!writeDemoFolder(folder.path(), registers, &error))
            return fail(error);

        for (const auto &[file, players] :
             {std::pair{QStringView(demo::FederationFile).toString(), &registers.federation},
              std::pair{QStringView(demo::LocalFile).toString(), &registers.local}}) {
            const QString problem = checkLoadsBack(folder.filePath(file), *players);
            if (!problem.isEmpty())
                return fail(problem);
        }
        std::printf("demo written to %s: %lld federation and %lld local players\n",
                    qUtf8Printable(folder.absolutePath()),
                    static_cast<long long>(registers.federation.size()),
                    static_cast<long long>(registers.local.size()));
    } catch (const EncodingError &e) {
        return fail(QString::fromUtf8(e.what()));
    } catch (const DatabaseError &e) {
        return fail(e.message());
    }
    return 0;
}
