#include "Reconciliation.h"

#include "LocalPlayers.h"
#include "NameCase.h"
#include "Numbers.h"
#include "RegisterTable.h"
#include "StartListEditor.h"
#include "TextConstants.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace startel {

namespace {

using wirs::Field;
using wirs::PlayerRecord;

constexpr int IdWidth = 5;
constexpr char16_t IllegalIdReplacement[] = u"00000";

// Cells 1 to 6 as they stand.
PlayerInput inputFromRow(const PlayerRow &row)
{
    return {row[Imie], row[Nazwisko], row[WK], row[Okr], row[Info], row[Klub]};
}

class Reconciler {
public:
    Reconciler(StartListEditor &editor, wirs::RegisterTable &federation, wirs::RegisterTable &local,
               int &counter, const ReconciliationCallbacks &callbacks)
        : m_editor(editor), m_federation(federation), m_local(local), m_counter(counter),
          m_callbacks(callbacks)
    {
    }

    // A register that is not open cannot tell who it lacks: nothing is checked against it,
    // and nobody is entered into the local register, since the closed one may hold him.
    void sayWhichRegisterIsClosed()
    {
        const bool federation = !m_federation.isOpen();
        const bool local = !m_local.isOpen();
        if (federation && local)
            report(u"Bazy ZOZA i lokalna nie są otwarte: listy startowej nie sprawdzono z bazami "
                   "i nikogo nie dopisano do bazy lokalnej."_s);
        else if (federation)
            report(u"Baza ZOZA nie jest otwarta: listy startowej nie sprawdzono z tą bazą "
                   "i nikogo nie dopisano do bazy lokalnej."_s);
        else if (local)
            report(u"Baza lokalna nie jest otwarta: listy startowej nie sprawdzono z tą bazą "
                   "i nikogo do niej nie dopisano."_s);
    }

    // One message per cause: the rows that a write was refused for are named together.
    void reportRefusals()
    {
        for (const Refusal &refusal : std::as_const(m_refusals)) {
            if (refusal.places.size() == 1) {
                report(refusal.firstPlace + u": nie można zapisać zawodnika "_s + refusal.firstWho +
                       u"w bazie lokalnej: "_s + refusal.reason);
            } else {
                report(u"Nie można zapisać zawodników w bazie lokalnej: "_s + refusal.reason + u"\n"_s +
                       refusal.places.join(u", "_s));
            }
        }
        m_refusals.clear();
    }

    void reconcileRows()
    {
        for (int r = 1; r <= m_editor.rowCount(); ++r)
            reconcileRow(r);
    }

    void reconcileTeams()
    {
        const int perTeam = m_editor.rowsPerEntry();
        if (perTeam <= 0)
            return;
        const int entries = m_editor.teamCount() * perTeam;
        for (int i = 0; i < entries; ++i)
            reconcileEntry(i / perTeam, i % perTeam + 1);
    }

private:
    // Pairs and individual: the row's own identifier decides. A player that the local register
    // describes differently is the director's call; one that no register knows is entered
    // under the identifier the list gives.
    void reconcileRow(int r)
    {
        const PlayerRow row = m_editor.row(r);
        const QString &id = row[ID];
        if (id.isEmpty())
            return;
        if (const std::optional<PlayerRecord> member = find(m_federation, id)) {
            copy(r, *member);
        } else if (const std::optional<PlayerRecord> known = find(m_local, id)) {
            if (matches(row, *known))
                copy(r, *known);
            else
                settleConflict(r, row, *known);
        } else if (bothOpen()) {
            enterUnderOwnIdentifier(r, row);
        }
    }

    // Teams: no comparison, the local register's data win; a player that no register knows
    // gets a fresh local identifier. Each result goes back into the team-player lists at once,
    // since the duplicate check of the next copy reads them there.
    void reconcileEntry(int team, int r)
    {
        if (m_editor.shownTeam() != team)
            m_editor.showTeam(team);
        m_editor.setCurrentRow(r);
        const PlayerRow row = m_editor.row(r);
        const QString &id = row[ID];
        std::optional<PlayerRecord> record;
        if (!id.isEmpty())
            record = find(m_federation, id);
        if (!record && !id.isEmpty())
            record = find(m_local, id);
        if (!record && !wirs::trimText(id).isEmpty() && bothOpen()) {
            PlayerInput input = inputFromRow(row);
            input.coefficient = coefficientText(row[WK]);
            record = enterUnderNewIdentifier(teamPlace(team, r), id, input, true);
        }
        if (!record)
            return;
        copy(r, *record);
        m_editor.storeShownTeam();
    }

    static std::optional<PlayerRecord> find(const wirs::RegisterTable &table, const QString &id)
    {
        return table.isOpen() ? table.findById(id) : std::nullopt;
    }

    bool bothOpen() const { return m_federation.isOpen() && m_local.isOpen(); }

    bool matches(const PlayerRow &row, const PlayerRecord &record) const
    {
        return row[Imie] == record[Field::IMIE] && row[Nazwisko] == record[Field::NAZWISKO] &&
               row[Okr] == record[Field::OKREG] && row[Info] == record[Field::INFO] &&
               row[Klub] == record[Field::KLUB] &&
               wirs::coefficientOrZero(row[WK]) == wirs::coefficientOrZero(record[Field::WK]);
    }

    void settleConflict(int r, const PlayerRow &row, const PlayerRecord &known)
    {
        const ConflictChoice choice = m_callbacks.resolveConflict ? m_callbacks.resolveConflict(row, known)
                                                                  : ConflictChoice::RegisterIsRight;
        switch (choice) {
        case ConflictChoice::ListIsRight:
            correctLocalPlayer(r, row);
            break;
        case ConflictChoice::RegisterIsRight:
            copy(r, known);
            break;
        case ConflictChoice::DifferentPlayers:
            if (const auto added = enterUnderNewIdentifier(rowPlace(r), row[ID], inputFromRow(row), false))
                copy(r, *added);
            break;
        }
    }

    // The list is right: the local row takes the list's texts, and the row then shows them in
    // the register's form.
    void correctLocalPlayer(int r, const PlayerRow &row)
    {
        const QString &id = row[ID];
        if (!m_local.locate(u"ID"_s, id)) {
            refused(rowPlace(r), id, u"nie ma go w widoku bazy lokalnej"_s);
            return;
        }
        QString error;
        if (!correctCurrentPlayer(m_local, inputFromRow(row), false, &error)) {
            refused(rowPlace(r), id, error);
            return;
        }
        if (const std::optional<PlayerRecord> corrected = m_local.findById(id))
            copy(r, *corrected);
    }

    // A player no register knows keeps the identifier the list gives, made five digits long;
    // one that is not a number becomes "00000".
    void enterUnderOwnIdentifier(int r, const PlayerRow &row)
    {
        const QString trimmed = wirs::trimText(row[ID]);
        if (trimmed.isEmpty())
            return;
        QString id = trimmed.rightJustified(IdWidth, u'0');
        std::optional<int> number = wirs::parseInteger(id);
        if (!number) {
            report(u"Nielegalny identyfikator \""_s + row[ID] + u"\" zmieniony na \""_s +
                   wirs::text(IllegalIdReplacement) + u"\" w wierszu "_s + QString::number(r));
            id = wirs::text(IllegalIdReplacement);
            number = 0;
        }
        const PlayerInput input{wirs::trimText(row[Imie]), wirs::trimText(row[Nazwisko]),
                                coefficientText(row[WK]),  wirs::trimText(row[Okr]),
                                wirs::trimText(row[Info]), wirs::trimText(row[Klub])};
        QString error;
        if (!appendPlayer(m_local, id, input, false, &error)) {
            refused(rowPlace(r), id, error);
            return;
        }
        // Only a player who was stored moves the counter: a refused write leaves no trace, and an
        // identifier too long for the register (123456) cannot push it past the last one.
        m_counter = std::max(m_counter, *number);
        if (const std::optional<PlayerRecord> added = m_local.findById(id))
            copy(r, *added);
    }

    // A new local player under the next number of the counter; the stored record, or nothing
    // when the register refused it (said through report, the counter unchanged).
    std::optional<PlayerRecord> enterUnderNewIdentifier(const QString &place, const QString &oldId,
                                                        const PlayerInput &input, bool districtNzWhenEmpty)
    {
        const QString id = localIdentifier(m_counter + 1);
        if (id.isEmpty()) {
            refused(place, wirs::trimText(oldId), u"nie ma już wolnego identyfikatora (ostatni to 99999)"_s);
            return std::nullopt;
        }
        QString error;
        if (!appendPlayer(m_local, id, input, districtNzWhenEmpty, &error)) {
            refused(place, id, error);
            return std::nullopt;
        }
        ++m_counter;
        return m_local.findById(id);
    }

    void copy(int r, const PlayerRecord &record)
    {
        m_editor.setCurrentRow(r);
        QString message;
        if (m_editor.copyFromRegister(record, &message) == StartListEditor::CopyResult::Duplicate)
            report(message);
    }

    // An entered coefficient: without blanks, "0" when nothing is left.
    static QString coefficientText(const QString &cell)
    {
        const QString trimmed = wirs::trimText(cell);
        return trimmed.isEmpty() ? u"0"_s : trimmed;
    }

    static QString rowPlace(int r) { return u"Wiersz "_s + QString::number(r); }

    QString teamPlace(int team, int r) const
    {
        return u"Team "_s + m_editor.teamNumber(team) + u", wiersz "_s + QString::number(r);
    }

    void refused(const QString &place, const QString &id, const QString &reason)
    {
        const QString where = id.isEmpty() ? place : place + u" ("_s + id + u')';
        const auto same = std::find_if(m_refusals.begin(), m_refusals.end(),
                                       [&](const Refusal &refusal) { return refusal.reason == reason; });
        if (same != m_refusals.end())
            same->places << where;
        else
            m_refusals.push_back({reason, {where}, place, id.isEmpty() ? QString() : id + u' '});
    }

    void report(const QString &message)
    {
        if (m_callbacks.report)
            m_callbacks.report(message);
    }

    StartListEditor &m_editor;
    wirs::RegisterTable &m_federation;
    wirs::RegisterTable &m_local;
    int &m_counter;
    const ReconciliationCallbacks &m_callbacks;

    struct Refusal {
        QString reason;
        QStringList places;
        QString firstPlace, firstWho; // a lone refusal is told as before, row first
    };
    std::vector<Refusal> m_refusals;
};

} // namespace

void reconcile(StartListEditor &editor, wirs::RegisterTable &federation, wirs::RegisterTable &local,
               int &localCounter, const ReconciliationCallbacks &callbacks)
{
    Reconciler reconciler(editor, federation, local, localCounter, callbacks);
    reconciler.sayWhichRegisterIsClosed();
    if (editor.kind() == TournamentKind::Teams)
        reconciler.reconcileTeams();
    else
        reconciler.reconcileRows();
    reconciler.reportRefusals();
}

} // namespace startel
