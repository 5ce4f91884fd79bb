/*
 * Adapts two kinds of text to Polish. installQtPolishTranslation searches for Qt's own qtbase
 * Polish catalogue, first in the program's translations folders and then in Qt's installation, and
 * installs the first one that loads. polishSystemError replaces a system error text with its
 * Polish wording by comparing it with strerror's text for each known code.
 */
#include "PolishTexts.h"
#include "ProgramFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cerrno>
#include <cstring>

using namespace Qt::StringLiterals;

namespace wirs {

bool installQtPolishTranslation(QCoreApplication &application)
{
    // The translator is parented to the application, so an installed one lives as long as the
    // application does; one that loads nowhere is deleted at once.
    auto *translator = new QTranslator(&application);
    // Where the program keeps its own files first (a copy that carries its own translations),
    // then where Qt keeps them.
    QStringList places;
    for (const QString &folder : programFileFolders(QCoreApplication::applicationFilePath()))
        places << folder + u"/translations"_s;
    places << QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const QString &place : places) {
        // With file name qtbase and prefix "_", load tries locale-based names such as qtbase_pl_PL
        // and qtbase_pl in that folder.
        if (translator->load(QLocale(QLocale::Polish, QLocale::Poland), u"qtbase"_s, u"_"_s, place)) {
            QCoreApplication::installTranslator(translator);
            return true;
        }
    }
    delete translator;
    return false;
}

QString polishSystemError(const QString &text)
{
    // The system's wording is what strerror() gives in the C locale the programs run in.
    static const struct {
        int code;
        const char16_t *polish;
    } known[] = {
        {ENOSPC, u"brak miejsca na dysku"},
        {EDQUOT, u"przekroczony przydział miejsca na dysku"},
        {EACCES, u"brak uprawnień"},
        {EPERM, u"operacja niedozwolona"},
        {EROFS, u"nośnik tylko do odczytu"},
        {ENOENT, u"nie ma takiego pliku ani katalogu"},
        {ENOTDIR, u"to nie jest katalog"},
        {EISDIR, u"to jest katalog"},
        {EEXIST, u"plik już istnieje"},
        {EIO, u"błąd wejścia-wyjścia"},
        {EBUSY, u"urządzenie lub zasób jest zajęty"},
        {EMFILE, u"za dużo otwartych plików"},
        {ENAMETOOLONG, u"za długa nazwa pliku"},
        {ETXTBSY, u"plik jest w użyciu"},
    };
    const QString trimmed = text.trimmed();
    for (const auto &entry : known) {
        // The comparison is with strerror's wording at run time, so the table holds codes rather
        // than English texts; case and surrounding blanks of the input are ignored.
        if (trimmed.compare(QString::fromLocal8Bit(std::strerror(entry.code)), Qt::CaseInsensitive) == 0)
            return QString::fromUtf16(entry.polish);
    }
    // Qt's own text for an unknown error is no strerror wording, so it is matched on its own.
    if (trimmed.compare(u"Unknown error"_s, Qt::CaseInsensitive) == 0)
        return u"nieznany błąd"_s;
    return text;
}

} // namespace wirs
