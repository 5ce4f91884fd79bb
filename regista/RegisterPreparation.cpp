#include "RegisterPreparation.h"

#include "FileLookup.h"
#include "ParadoxTable.h"
#include "RegisterEditBuffer.h"
#include "RegisterFiles.h"
#include "RegisterTable.h"
#include "SqliteRegisterDatabase.h"
#include "TextConstants.h"

#include <QDir>
#include <QFile>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace regista {

namespace {

constexpr char16_t TemporaryTable[] = u"CHWILOWA.DB";
constexpr char16_t TemporaryPattern[] = u"CHWILOWA.*";
constexpr char16_t TemporaryBase[] = u"CHWILOWA";
constexpr char16_t RegisterPattern[] = u"BAZAI.*";
constexpr char16_t RegisterBase[] = u"BAZAI";
constexpr char16_t BackupFolder[] = u"BACKUP";
constexpr int ExitBackupUnusable = 255;

// Every SQLite database begins with these 16 bytes; a Paradox table never does.
constexpr char SqliteHeader[] = "SQLite format 3";

using Outcome = PreparedRegister::Outcome;

PreparedRegister failed(const QString &error)
{
    PreparedRegister result;
    result.outcome = Outcome::Failed;
    result.error = error;
    return result;
}

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// The plain files (neither hidden nor system nor folders) of a directory whose names match
// the pattern without regard to case.
QStringList plainFiles(const QString &directory, QStringView pattern)
{
    return QDir(directory).entryList({pattern.toString()}, QDir::Files, QDir::Name);
}

bool removeFile(const QString &path)
{
    QFile file(path);
    file.setPermissions(file.permissions() | QFile::WriteOwner);
    return file.remove();
}

void removeTemporaryTable(const QString &directory)
{
    for (const QString &name : plainFiles(directory, TemporaryPattern))
        removeFile(QDir(directory).filePath(name));
}

// A table of an older layout, every record as its field texts in identifier order.
struct OldTable {
    int fieldCount = 0;
    QList<QStringList> records;
};

bool isSqliteFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return file.read(sizeof(SqliteHeader)) == QByteArrayView(SqliteHeader, sizeof(SqliteHeader));
}

// Throws DatabaseError.
OldTable readSqliteTable(const QString &directory)
{
    wirs::RegisterTable table;
    table.open(directory); // in identifier order
    OldTable old;
    old.fieldCount = table.storedFieldCount();
    old.records.reserve(table.recordCount());
    for (int p = 0; p < table.recordCount(); ++p) {
        QStringList texts;
        for (int f = 0; f < old.fieldCount; ++f)
            texts << table.textAt(p, f);
        old.records << texts;
    }
    return old;
}

// Throws DatabaseError.
OldTable readParadoxTable(const QString &path)
{
    ParadoxTable paradox;
    if (!paradox.read(path))
        throw wirs::DatabaseError(paradox.errorString());
    OldTable old{paradox.fieldCount(), paradox.records()};
    // A keyed Paradox table keeps its records in key order block by block, but the blocks of
    // the file need not follow each other in that order.
    std::stable_sort(old.records.begin(), old.records.end(),
                     [](const QStringList &a, const QStringList &b) { return a.value(0) < b.value(0); });
    return old;
}

// Copies the records by position, as text, into a new table at `path`; the fields beyond the
// old ones stay empty. Throws DatabaseError.
void copyRecords(const QString &path, const OldTable &old,
                 const std::function<void(int done, int total)> &progress)
{
    wirs::SqliteRegisterDatabase::createFile(path);
    wirs::SqliteRegisterDatabase database(path);
    const int total = int(old.records.size());
    const int copied = std::min(old.fieldCount, wirs::FieldCount);
    database.beginBulk();
    try {
        for (int r = 0; r < total; ++r) {
            if (progress)
                progress(r + 1, total);
            wirs::RegisterEditBuffer record;
            record.startNew();
            try {
                for (int f = 0; f < copied; ++f)
                    record.setText(f, old.records[r].value(f));
                const wirs::RowValues values = record.values(wirs::FieldCount);
                wirs::RegisterEditBuffer::checkRequired(values, wirs::FieldCount);
                database.insert(values);
            } catch (const wirs::DatabaseError &error) {
                throw wirs::DatabaseError(
                    u"Rekord %1 (%2): %3"_s.arg(r + 1).arg(old.records[r].value(0), error.userText()));
            }
        }
        database.commitBulk();
    } catch (...) {
        if (database.inBulk())
            database.rollbackBulk();
        throw;
    }
}

// Moves the named files from one folder to another under new names; on a failure the files
// already moved go back, and the failed file's name is returned.
struct Move {
    QString from;
    QString to;
};
QString moveAll(const QList<Move> &moves)
{
    for (qsizetype i = 0; i < moves.size(); ++i) {
        if (QFile::rename(moves[i].from, moves[i].to))
            continue;
        for (qsizetype j = i - 1; j >= 0; --j)
            QFile::rename(moves[j].to, moves[j].from);
        return moves[i].from;
    }
    return {};
}

// The subfolder "BACKUP" (matched without regard to case), created when missing; empty when
// it cannot be.
QString backupFolder(const QString &directory)
{
    QString backup =
        wirs::files::findEntry(directory, BackupFolder, QDir::Dirs | QDir::Hidden | QDir::System);
    if (backup.isEmpty()) {
        backup = wirs::text(BackupFolder);
        if (!QDir(directory).mkdir(backup))
            return {};
    }
    return QDir(directory).filePath(backup);
}

PreparedRegister backupUnusable(const QString &directory)
{
    PreparedRegister result;
    result.outcome = Outcome::Exit;
    result.exitCode = ExitBackupUnusable;
    result.error =
        u"Nie można utworzyć katalogu %1."_s.arg(native(QDir(directory).filePath(wirs::text(BackupFolder))));
    return result;
}

// Moves the table files "BAZAI.*" into the backup folder, then gives the new table's files
// "CHWILOWA.*" their names. On a failure every file goes back where it was, and the error
// names the file that stuck.
QString exchangeTables(const QString &directory, const QString &backupPath)
{
    const QDir dir(directory);
    QList<Move> toBackup;
    for (const QString &name : plainFiles(directory, RegisterPattern))
        toBackup.append({dir.filePath(name), QDir(backupPath).filePath(name)});
    if (const QString stuck = moveAll(toBackup); !stuck.isEmpty())
        return u"Nie można przenieść pliku %1 do katalogu %2."_s.arg(native(stuck), native(backupPath));

    QList<Move> toRegister;
    for (const QString &name : plainFiles(directory, TemporaryPattern)) {
        const QString renamed = wirs::text(RegisterBase) + name.mid(QStringView(TemporaryBase).size());
        toRegister.append({dir.filePath(name), dir.filePath(renamed)});
    }
    if (const QString stuck = moveAll(toRegister); !stuck.isEmpty()) {
        for (const Move &move : toBackup)
            QFile::rename(move.to, move.from);
        return u"Nie można zmienić nazwy pliku %1."_s.arg(native(stuck));
    }
    return {};
}

// Throws DatabaseError.
void writeMarkerIfMissing(const QString &directory)
{
    const QStringView marker(wirs::RegisterTable::MarkerFileName);
    if (wirs::files::findFile(directory, marker).isEmpty())
        wirs::registerFiles::writeMarker(directory, marker);
}

PreparedRegister convert(const QString &directory, const std::function<void(int done, int total)> &progress)
{
    const QDir dir(directory);
    const QString oldFile = wirs::RegisterTable::databaseFile(directory);

    // A temporary table left by an interrupted conversion would mix its records with ours.
    removeTemporaryTable(directory);
    if (const QStringList left = plainFiles(directory, TemporaryPattern); !left.isEmpty())
        return failed(u"Nie można usunąć pliku %1."_s.arg(native(dir.filePath(left.front()))));

    const QString temporary = dir.filePath(wirs::text(TemporaryTable));
    try {
        const OldTable old = isSqliteFile(oldFile) ? readSqliteTable(directory) : readParadoxTable(oldFile);
        if (progress)
            progress(0, int(old.records.size()));
        copyRecords(temporary, old, progress);
    } catch (const wirs::DatabaseError &error) {
        removeTemporaryTable(directory);
        return failed(u"Konwersja bazy danych nie powiodła się. %1"_s.arg(error.userText()));
    }

    const QString backupPath = backupFolder(directory);
    if (backupPath.isEmpty()) {
        removeTemporaryTable(directory);
        return backupUnusable(directory);
    }
    // Only the previous table is kept there; older copies go.
    for (const QString &name : QDir(backupPath).entryList(QDir::Files))
        removeFile(QDir(backupPath).filePath(name));

    if (const QString error = exchangeTables(directory, backupPath); !error.isEmpty()) {
        removeTemporaryTable(directory);
        return failed(error);
    }

    // The marker comes last: a conversion cut short before this point runs again next time.
    try {
        wirs::registerFiles::writeMarker(directory, QStringView(wirs::RegisterTable::MarkerFileName));
    } catch (const wirs::DatabaseError &error) {
        return failed(error.userText());
    }
    return {};
}

// A conversion that stopped after the old table went to "BACKUP" and before the new one got
// its name leaves no table but the new one.
bool conversionInterrupted(const QString &directory)
{
    return wirs::RegisterTable::databaseFile(directory).isEmpty() &&
           !wirs::files::findFile(directory, TemporaryTable).isEmpty();
}

// The number of records of the table at `path` when it opens as a register of the current
// layout and reads through to its last record. Throws DatabaseError.
int wholeRegisterRecords(const QString &path)
{
    wirs::SqliteRegisterDatabase database(path);
    if (database.storedFieldCount() != wirs::FieldCount) {
        throw wirs::DatabaseError(
            u"tabela ma %1 pól zamiast %2"_s.arg(database.storedFieldCount()).arg(wirs::FieldCount));
    }
    int records = 0;
    database.readAll([&records](const wirs::StoredRow &) { ++records; });
    return records;
}

// The new table is whole: what is left is the second move.
PreparedRegister finishConversion(const QString &directory, const QString &interrupted, int records,
                                  const std::function<void(int done, int total)> &progress)
{
    // Files of the old table that had not yet gone when the conversion stopped follow the
    // others into "BACKUP", which is kept as it is.
    const QString backupPath = backupFolder(directory);
    if (backupPath.isEmpty())
        return backupUnusable(directory);
    if (const QString error = exchangeTables(directory, backupPath); !error.isEmpty())
        return failed(interrupted + u' ' + error);
    try {
        writeMarkerIfMissing(directory);
    } catch (const wirs::DatabaseError &error) {
        return failed(interrupted + u' ' + error.userText());
    }
    if (progress)
        progress(records, records);
    PreparedRegister result;
    result.notice =
        interrupted + u" Dokończono ją: przekształcona tabela %1 (rekordów: %2) jest teraz bazą %3."_s
                          .arg(wirs::text(TemporaryTable))
                          .arg(records)
                          .arg(wirs::text(wirs::RegisterTable::DatabaseFileName));
    return result;
}

// The new table cannot be used: the old one comes back from "BACKUP" and is converted again.
PreparedRegister redoConversion(const QString &directory, const QString &interrupted, const QString &flaw,
                                const std::function<void(int done, int total)> &progress)
{
    const QString unusable = u"Tabeli tymczasowej %1 nie można użyć (%2)"_s.arg(
        native(wirs::files::findFile(directory, TemporaryTable)), flaw);
    const QString backup =
        wirs::files::findEntry(directory, BackupFolder, QDir::Dirs | QDir::Hidden | QDir::System);
    const QString backupPath = backup.isEmpty() ? QString() : QDir(directory).filePath(backup);
    if (backupPath.isEmpty() || wirs::RegisterTable::databaseFile(backupPath).isEmpty()) {
        return failed(
            u"%1 %2, a w katalogu %3 nie ma poprzedniej tabeli. Pliki pozostawiono bez zmian."_s.arg(
                interrupted, unusable, native(QDir(directory).filePath(wirs::text(BackupFolder)))));
    }
    // A marker beside the restored table would pass it for a converted one.
    if (const QString marker =
            wirs::files::findFile(directory, QStringView(wirs::RegisterTable::MarkerFileName));
        !marker.isEmpty() && !removeFile(marker)) {
        return failed(u"%1 %2. Nie można usunąć pliku %3."_s.arg(interrupted, unusable, native(marker)));
    }
    QList<Move> restore;
    for (const QString &name : plainFiles(backupPath, RegisterPattern))
        restore.append({QDir(backupPath).filePath(name), QDir(directory).filePath(name)});
    if (const QString stuck = moveAll(restore); !stuck.isEmpty()) {
        return failed(u"%1 %2. Nie można przenieść pliku %3 do katalogu %4."_s.arg(
            interrupted, unusable, native(stuck), native(directory)));
    }
    PreparedRegister result = convert(directory, progress);
    result.notice =
        u"%1 %2, więc poprzednią tabelę przywrócono z katalogu %3, żeby przekształcić ją od nowa."_s.arg(
            interrupted, unusable, native(backupPath));
    return result;
}

PreparedRegister resumeConversion(const QString &directory,
                                  const std::function<void(int done, int total)> &progress)
{
    const QString interrupted =
        u"Poprzednia konwersja bazy danych w katalogu %1 została przerwana przed zamianą plików."_s.arg(
            native(directory));
    int records = 0;
    try {
        records = wholeRegisterRecords(wirs::files::findFile(directory, TemporaryTable));
    } catch (const wirs::DatabaseError &error) {
        return redoConversion(directory, interrupted, error.userText(), progress);
    }
    return finishConversion(directory, interrupted, records, progress);
}

} // namespace

bool needsConversion(const QString &directory)
{
    if (conversionInterrupted(directory))
        return true;
    return !wirs::RegisterTable::databaseFile(directory).isEmpty() &&
           wirs::files::findFile(directory, QStringView(wirs::RegisterTable::MarkerFileName)).isEmpty();
}

PreparedRegister prepareRegister(const QString &directory,
                                 const std::function<void(int done, int total)> &progress)
{
    if (conversionInterrupted(directory))
        return resumeConversion(directory, progress);
    if (needsConversion(directory))
        return convert(directory, progress);
    if (!wirs::RegisterTable::databaseFile(directory).isEmpty())
        return {};
    try {
        wirs::RegisterTable::create(directory);
    } catch (const wirs::DatabaseError &error) {
        return failed(error.userText());
    }
    return {};
}

} // namespace regista
