/*
 * Keeps the version the program recorded in a process-wide optional and builds the splash and
 * about-box lines from it. Each line falls back to the bare name, or to nothing, when no version
 * was recorded. The display name comes from the executable's file name, not from the recorded
 * description.
 */
#include "FileVersion.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <optional>

using namespace Qt::StringLiterals;

namespace wirs {

namespace {
// Empty until setEmbeddedFileVersion runs; clearEmbeddedFileVersion empties it again.
std::optional<FileVersionInfo> &embedded()
{
    static std::optional<FileVersionInfo> info;
    return info;
}

// Release and build are left out of the shown version: major 2 and minor 1 give "2.1".
QString majorMinor(quint16 major, quint16 minor)
{
    return u"%1.%2"_s.arg(major).arg(minor);
}
} // namespace

void setEmbeddedFileVersion(const FileVersionInfo &info)
{
    embedded() = info;
}

void clearEmbeddedFileVersion()
{
    embedded().reset();
}

QString programPath()
{
    return QCoreApplication::applicationFilePath();
}

bool readFileVersion(quint16 &major, quint16 &minor, quint16 &release, quint16 &build)
{
    major = minor = release = build = 0;
    const auto &info = embedded();
    if (!info)
        return false;
    major = info->major;
    minor = info->minor;
    release = info->release;
    build = info->build;
    return true;
}

QString fileDescription()
{
    return embedded() ? embedded()->description : QString();
}

QString displayNameOf(const QString &executablePath)
{
    // completeBaseName drops only the last suffix, so "startel.1.exe" gives "startel.1".
    return QFileInfo(executablePath).completeBaseName();
}

QString displayName()
{
    return displayNameOf(programPath());
}

QString splashVersionLine(const QString &name)
{
    quint16 major, minor, release, build;
    if (!readFileVersion(major, minor, release, build))
        return name;
    return name + u", wersja "_s + majorMinor(major, minor);
}

QString aboutNameLine(const QString &name)
{
    quint16 major, minor, release, build;
    if (!readFileVersion(major, minor, release, build))
        return name;
    return name + u"\nwersja "_s + majorMinor(major, minor);
}

QString aboutBuildLine()
{
    quint16 major, minor, release, build;
    if (!readFileVersion(major, minor, release, build))
        return {};
    return u"Kompilacja "_s + QString::number(build);
}

} // namespace wirs
