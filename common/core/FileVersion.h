#pragma once

#include <QString>
#include <QtGlobal>

// Version information of the running program. Each executable records the file version and
// description that its build target carries (see ProgramVersion.h, generated per program) before
// anything reads them; a program that records none has no version information.
namespace wirs {

struct FileVersionInfo {
    quint16 major = 0;
    quint16 minor = 0;
    quint16 release = 0;
    quint16 build = 0;
    QString description;
};

// Called once by each program's main(); tests call it to play a program with or without version.
void setEmbeddedFileVersion(const FileVersionInfo &info);
void clearEmbeddedFileVersion();

// Full path of the running executable.
QString programPath();

// Sets all four outputs to 0; false when the program has no version information.
bool readFileVersion(quint16 &major, quint16 &minor, quint16 &release, quint16 &build);

// File description of the running program, empty without version information.
QString fileDescription();

// The executable's file name without its directory and extension; an executable copied under
// another name shows that name.
QString displayName();
QString displayNameOf(const QString &executablePath);

// "Startel, wersja 2.1" or the display name alone when there is no version information.
QString splashVersionLine(const QString &name);
// About box: "Startel\nwersja 2.1" and "Kompilacja 6", or the name alone and an empty line.
QString aboutNameLine(const QString &name);
QString aboutBuildLine();

} // namespace wirs
