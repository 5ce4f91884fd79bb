#include "RegisterPreparation.h"

#include "FileLookup.h"
#include "ParadoxTable.h"
#include "RegisterDatabase.h"
#include "RegisterEditBuffer.h"
#include "RegisterFiles.h"
#include "RegisterTable.h"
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
    return {Outcome::Failed, 0, error};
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
    wirs::RegisterDatabase::createFile(path);
    wirs::RegisterDatabase database(path);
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

    QString backup =
        wirs::files::findEntry(directory, BackupFolder, QDir::Dirs | QDir::Hidden | QDir::System);
    if (backup.isEmpty()) {
        backup = wirs::text(BackupFolder);
        if (!dir.mkdir(backup)) {
            removeTemporaryTable(directory);
            return {Outcome::Exit, ExitBackupUnusable,
                    u"Nie można utworzyć katalogu %1."_s.arg(native(dir.filePath(backup)))};
        }
    }
    const QString backupPath = dir.filePath(backup);
    // Only the previous table is kept there; older copies go.
    for (const QString &name : QDir(backupPath).entryList(QDir::Files))
        removeFile(QDir(backupPath).filePath(name));

    QList<Move> toBackup;
    for (const QString &name : plainFiles(directory, RegisterPattern))
        toBackup.append({dir.filePath(name), QDir(backupPath).filePath(name)});
    if (const QString stuck = moveAll(toBackup); !stuck.isEmpty()) {
        removeTemporaryTable(directory);
        return failed(
            u"Nie można przenieść pliku %1 do katalogu %2."_s.arg(native(stuck), native(backupPath)));
    }

    QList<Move> toRegister;
    for (const QString &name : plainFiles(directory, TemporaryPattern)) {
        const QString renamed = wirs::text(RegisterBase) + name.mid(QStringView(TemporaryBase).size());
        toRegister.append({dir.filePath(name), dir.filePath(renamed)});
    }
    if (const QString stuck = moveAll(toRegister); !stuck.isEmpty()) {
        for (const Move &move : toBackup)
            QFile::rename(move.to, move.from);
        removeTemporaryTable(directory);
        return failed(u"Nie można zmienić nazwy pliku %1."_s.arg(native(stuck)));
    }

    // The marker comes last: a conversion cut short before this point runs again next time.
    try {
        wirs::registerFiles::writeMarker(directory, QStringView(wirs::RegisterTable::MarkerFileName));
    } catch (const wirs::DatabaseError &error) {
        return failed(error.userText());
    }
    return {};
}

} // namespace

bool needsConversion(const QString &directory)
{
    return !wirs::RegisterTable::databaseFile(directory).isEmpty() &&
           wirs::files::findFile(directory, QStringView(wirs::RegisterTable::MarkerFileName)).isEmpty();
}

PreparedRegister prepareRegister(const QString &directory,
                                 const std::function<void(int done, int total)> &progress)
{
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
