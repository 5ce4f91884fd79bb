// wirs-load-register <interchange file> <register directory>
//
// Creates a player register from a register interchange file, as the launcher does for the
// demo registers. Deliberately small: no normalisation, no report, no merging into an existing
// register; the register manager's import does all that.

#include "InterchangeFile.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

using namespace wirs::generator;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: wirs-load-register <interchange file> <register directory>\n");
        return 2;
    }
    const RegisterLoad load = loadRegisterFromInterchange(args[1], args[2]);
    if (!load.error.isEmpty()) {
        std::fprintf(stderr, "wirs-load-register: %s\n", qUtf8Printable(load.error));
        return 1;
    }
    std::printf("%lld players loaded into %s\n", static_cast<long long>(load.players),
                qUtf8Printable(args[2]));
    return 0;
}
