#include "ProgramIcon.h"

#include <QGuiApplication>

using namespace Qt::StringLiterals;

namespace wirs {

namespace {
// The sizes the build draws from each program's SVG; the installed icon theme has the same.
constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 256};
} // namespace

QString desktopEntryName(Program program)
{
    switch (program) {
    case Program::Startel:
        return u"pl.wirs.Startel"_s;
    case Program::Regista:
        return u"pl.wirs.Regista"_s;
    case Program::Cyklar:
        return u"pl.wirs.Cyklar"_s;
    }
    return {};
}

QIcon programIcon(Program program)
{
    QIcon icon;
    const QString name = desktopEntryName(program);
    for (const int size : kIconSizes)
        icon.addFile(u":/icons/%1x%1/%2.png"_s.arg(size).arg(name), QSize(size, size));
    return icon;
}

void applyProgramIdentity(Program program)
{
    QGuiApplication::setWindowIcon(programIcon(program));
    QGuiApplication::setDesktopFileName(desktopEntryName(program));
}

} // namespace wirs
