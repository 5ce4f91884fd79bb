/*
 * Copies every record of one register into an empty target and then checks the copy by reading the
 * target back. run() passes the result of copyAndCheck through masked(), so passwords from either
 * location never reach the message. copyAndCheck repeats locationProblem, opens and vets the
 * target, reads the whole source into memory and closes it, then writes the records in committed
 * batches of m_batchSize. A final connection compares the target with the copied records by
 * identifier. An early return leaves the outcome at Refused and total at 0.
 */
#include "RegisterMove.h"

#include "PostgresRegisterDatabase.h"
#include "RegisterDatabase.h"
#include "RegisterPreparation.h"
#include "RegisterTable.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QStringList>
#include <algorithm>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace regista {

namespace {

// How many identifiers a message lists before it says only how many more there are.
constexpr qsizetype ListedIdentifiers = 10;

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// A folder as the file system knows it, so that "ZOZA", "./ZOZA" and a link to it are one.
QString folderIdentity(const QString &folder)
{
    const QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist, so the cleaned absolute path
    // stands in and a target folder not yet made can still be compared.
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

// A folder never equals a server. Two server texts are one register when they parse to the same
// connection and table. An unparsable server text matches only a text identical to it.
bool sameRegister(const QString &a, const QString &b)
{
    if (a == b)
        return true;
    const bool server = wirs::isServerLocation(a);
    if (server != wirs::isServerLocation(b))
        return false;
    if (!server)
        return folderIdentity(a) == folderIdentity(b);
    const std::optional<wirs::ServerLocation> x = wirs::parseServerLocation(a);
    const std::optional<wirs::ServerLocation> y = wirs::parseServerLocation(b);
    return x && y && x->connectionUri == y->connectionUri && x->table == y->table;
}

// The engine names a server in its own messages; a folder it often leaves to the caller.
QString failureText(const QString &name, const wirs::DatabaseError &error)
{
    const QString text = error.userText();
    // The name is prefixed only when it is known and the engine's text does not already contain
    // it, so it never appears twice.
    return name.isEmpty() || text.contains(name) ? text : name + u": "_s + text;
}

QString listed(const QStringList &ids)
{
    // For 12 identifiers this gives "(12): " followed by the first ten joined by commas, then ",
    // …".
    QString text = u"(%1): "_s.arg(ids.size()) + ids.mid(0, ListedIdentifiers).join(u", "_s);
    if (ids.size() > ListedIdentifiers)
        text += u", …"_s;
    return text;
}

QString firstDifference(const wirs::PlayerRecord &stored, const wirs::PlayerRecord &copied)
{
    // Only the first differing field is reported. The identifier comes from the copied record,
    // which matches the stored one because they were paired by it.
    for (int i = 0; i < wirs::FieldCount; ++i) {
        if (stored[i] != copied[i]) {
            return u"zawodnik %1 ma w polu %2 „%3” zamiast „%4”"_s.arg(
                copied[wirs::Field::ID], QStringView(wirs::fieldDef(i).name), stored[i], copied[i]);
        }
    }
    return {};
}

} // namespace

QString oldLayoutMessage(const QString &directory)
{
    return u"Baza w katalogu %1 ma dawny układ: najpierw uruchom program Regista, który ją przekształci."_s
        .arg(native(directory));
}

RegisterMove::RegisterMove(QString source, QString target)
    : m_source(std::move(source)), m_target(std::move(target))
{
}

QString RegisterMove::masked(const QString &text) const
{
    // Applying the mask once for each location removes either password, whichever register the
    // message names.
    return wirs::withoutPassword(wirs::withoutPassword(text, m_source), m_target);
}

QString RegisterMove::problem() const
{
    return masked(locationProblem());
}

RegisterMove::Result RegisterMove::run(const std::function<void(int copied, int total)> &progress) const
{
    Result result = copyAndCheck(progress);
    result.message = masked(result.message);
    return result;
}

QString RegisterMove::locationProblem() const
{
    // The entries hold references to the members, so nothing is copied. The role text only
    // prefixes the parse error.
    const struct {
        const QString &location;
        QString role;
    } locations[] = {{m_source, u"Baza źródłowa"_s}, {m_target, u"Baza docelowa"_s}};
    for (const auto &l : locations) {
        QString error;
        if (wirs::isServerLocation(l.location) && !wirs::parseServerLocation(l.location, &error))
            return l.role + u": "_s + error;
    }
    // This runs only after both server texts have parsed, so sameRegister compares valid
    // locations.
    if (sameRegister(m_source, m_target))
        return u"Baza źródłowa i docelowa to ta sama baza (%1): nie ma dokąd przenosić."_s.arg(sourceName());

    // A folder source is judged by its files alone. A server source needs a query, which may
    // throw.
    if (!wirs::isServerLocation(m_source)) {
        if (needsConversion(m_source))
            return oldLayoutMessage(m_source);
        if (wirs::RegisterTable::databaseFile(m_source).isEmpty())
            return u"W katalogu %1 nie ma bazy zawodników do przeniesienia."_s.arg(native(m_source));
        return {};
    }
    try {
        if (!wirs::RegisterTable::exists(m_source))
            return u"Na serwerze nie ma bazy zawodników do przeniesienia (%1)."_s.arg(sourceName());
    } catch (const wirs::DatabaseError &error) {
        return failureText(sourceName(), error);
    }
    return {};
}

RegisterMove::Result
RegisterMove::copyAndCheck(const std::function<void(int copied, int total)> &progress) const
{
    Result result;
    result.message = locationProblem();
    if (!result.message.isEmpty())
        return result;

    // The target is judged before the source is read: a move that cannot land reads nothing.
    wirs::RegisterTable target;
    try {
        target.open(m_target);
    } catch (const wirs::DatabaseError &error) {
        result.message = failureText(targetName(), error);
        return result;
    }
    // A read-only target is refused before any batch begins, so nothing is partly written.
    if (target.isReadOnly()) {
        result.message =
            wirs::DatabaseError(wirs::DatabaseErrorKind::ReadOnly, target.displayLocation()).userText();
        return result;
    }
    // A different stored field count means the target still has the older layout, and records of
    // the current layout could not be written into it.
    if (target.storedFieldCount() != wirs::FieldCount) {
        result.message = oldLayoutMessage(m_target);
        return result;
    }
    // Refusing a target that already holds records keeps the check meaningful: every record found
    // there afterwards must have come from this copy.
    if (target.recordCount() > 0) {
        result.message = u"Baza docelowa %1 zawiera już zawodników (%2): przenosi się tylko do pustej bazy, "
                         u"żeby nie wymieszać dwóch baz. Nic nie przeniesiono."_s.arg(
                             target.displayLocation(), QString::number(target.recordCount()));
        return result;
    }

    // The records as read at one moment, and the source closed: what the check compares with is
    // what was copied, whatever another station does to the source meanwhile.
    std::vector<wirs::PlayerRecord> records;
    {
        wirs::RegisterTable source;
        try {
            source.open(m_source);
        } catch (const wirs::DatabaseError &error) {
            result.message = failureText(sourceName(), error);
            return result;
        }
        if (source.storedFieldCount() != wirs::FieldCount) {
            result.message = oldLayoutMessage(m_source);
            return result;
        }
        // The whole source is held in memory, so its size is bounded only by available memory.
        records.reserve(size_t(source.recordCount()));
        for (int i = 0; i < source.recordCount(); ++i)
            records.push_back(source.recordAt(i));
    }
    result.total = int(records.size());

    while (result.copied < result.total) {
        // With 12000 records and batches of 5000, the batches are 0–5000, 5000–10000 and
        // 10000–12000.
        const int end = std::min(result.total, result.copied + m_batchSize);
        const wirs::PlayerRecord *current = nullptr; // the record being written, when one is
        try {
            target.beginBulk();
            for (int at = result.copied; at < end; ++at) {
                current = &records[size_t(at)];
                target.bulkInsert(*current);
            }
            // Cleared before the commit, so a failing commit is reported as a write failure rather
            // than blamed on the last record.
            current = nullptr;
            target.endBulk(true);
        } catch (const wirs::DatabaseError &error) {
            try {
                // The rollback is attempted even though it may fail too. copied still counts only
                // the batches committed before this one.
                target.endBulk(false);
            } catch (const wirs::DatabaseError &) {
                // The batch is lost either way: closing the table takes back what it held.
            }
            result.outcome = Outcome::Stopped;
            result.message =
                current ? u"Przenoszenie przerwane na zawodniku %1: %2"_s.arg((*current)[wirs::Field::ID],
                                                                              error.userText())
                        : u"Przenoszenie przerwane przy zapisie: %1"_s.arg(failureText(targetName(), error));
            return result;
        }
        // copied advances only after a commit succeeds, so progress and a later Stopped result
        // never count uncommitted records.
        result.copied = end;
        if (progress)
            progress(result.copied, result.total);
    }
    // Closing here makes the check use a separate connection of its own.
    target.close();

    // Read afresh, through a connection of its own: what the target holds now, not what this
    // process believes it wrote.
    wirs::RegisterTable check;
    try {
        check.open(m_target);
    } catch (const wirs::DatabaseError &error) {
        result.outcome = Outcome::CheckFailed;
        result.message = u"Nie można sprawdzić bazy docelowej: %1"_s.arg(failureText(targetName(), error));
        return result;
    }
    // Keyed by identifier. When the target holds a duplicate, the later record replaces the
    // earlier one, and the count comparison below still exposes the extra row.
    QHash<QString, wirs::PlayerRecord> stored;
    stored.reserve(check.recordCount());
    for (int i = 0; i < check.recordCount(); ++i) {
        wirs::PlayerRecord record = check.recordAt(i);
        const QString id = record[wirs::Field::ID];
        stored.insert(id, std::move(record));
    }
    QStringList missing, differing;
    QString difference;
    for (const wirs::PlayerRecord &record : records) {
        const auto found = stored.constFind(record[wirs::Field::ID]);
        if (found == stored.cend()) {
            missing << record[wirs::Field::ID];
        } else if (*found != record) {
            differing << record[wirs::Field::ID];
            // Only the first differing record gets a field-level description; the rest are just
            // listed.
            if (difference.isEmpty())
                difference = firstDifference(*found, record);
        }
    }
    // Extra records in the target show up only through the count, since only the source's
    // identifiers are looked up.
    if (check.recordCount() == result.total && missing.isEmpty() && differing.isEmpty()) {
        result.outcome = Outcome::Moved;
        return result;
    }

    QStringList findings;
    // Each finding is added only when its condition holds, so the message lists just the kinds of
    // difference that occurred.
    if (check.recordCount() != result.total)
        findings << u"zawodników w bazie docelowej jest %1, w źródłowej %2"_s.arg(check.recordCount())
                        .arg(result.total);
    if (!missing.isEmpty())
        findings << u"brak zawodników %1"_s.arg(listed(missing));
    if (!differing.isEmpty())
        findings << u"inne dane zawodników %1; %2"_s.arg(listed(differing), difference);
    result.outcome = Outcome::CheckFailed;
    result.message = u"Sprawdzenie bazy docelowej %1 wykazało różnice: %2."_s.arg(check.displayLocation(),
                                                                                  findings.join(u"; "_s));
    return result;
}

} // namespace regista
