#include "LocalPlayers.h"
#include "Numbers.h"

#include "NameCase.h"
#include "TextConstants.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace startel {

namespace {

// The local register numbers its players upward from one past this.
constexpr int LocalCounterFloor = 90000;
constexpr int LargestIdentifier = 99999;
constexpr int IdentifierWidth = 5;

constexpr char16_t NoDistrict[] = u"NZ";

// Leading digits of an identifier as a number; 0 when it begins otherwise. Digits beyond what
// five-character identifiers hold cannot raise the counter further than "past 99999".
int leadingNumber(QStringView id)
{
    int number = 0;
    for (const QChar c : id) {
        if (c < u'0' || c > u'9')
            break;
        number = number * 10 + (c.unicode() - u'0');
        if (number > LargestIdentifier)
            return LargestIdentifier + 1;
    }
    return number;
}

// What the director is told when the register refuses a write.
QString refusalReason(const wirs::DatabaseError &error, const QString &id)
{
    if (error.kind() == wirs::DatabaseErrorKind::DuplicateKey)
        return u"Taki identyfikator już jest w bazie: %1"_s.arg(id);
    return error.userText();
}

void report(QString *error, const QString &message)
{
    if (error)
        *error = message;
}

// A coefficient that does not read as a number is stored as 0, so that the required WK never
// stops the write.
void setCoefficient(wirs::RegisterTable &table, const QString &coefficient)
{
    table.setFieldText(int(wirs::Field::WK), QString::number(wirs::coefficientOrZero(coefficient), 'g', 17));
}

// Every field but ID, in the same way for a new player and a corrected one.
void assignPlayer(wirs::RegisterTable &table, const PlayerInput &input, bool districtNzWhenEmpty)
{
    table.setFieldText(int(wirs::Field::IMIE), input.firstName);
    table.setFieldText(int(wirs::Field::NAZWISKO), input.surname);
    setCoefficient(table, input.coefficient);
    const QString district =
        input.district.isEmpty() && districtNzWhenEmpty ? wirs::text(NoDistrict) : input.district;
    table.setFieldText(int(wirs::Field::OKREG), wirs::upperText(district));
    table.setFieldText(int(wirs::Field::INFO), input.info);
    table.setFieldText(int(wirs::Field::KLUB), input.club);
}

// Runs a write that has put the table into editing and posts it; on any refusal the edit is
// dropped, so that neither the register nor the table's buffer keeps a trace of it.
template <typename Fill>
bool postOrCancel(wirs::RegisterTable &table, const QString &id, QString *error, Fill fill,
                  wirs::DatabaseErrorKind *kind = nullptr)
{
    try {
        fill();
        if (table.post())
            return true;
        table.cancel();
        report(error, u"Zapis zawodnika %1 został odrzucony"_s.arg(id));
        if (kind)
            *kind = wirs::DatabaseErrorKind::Other;
    } catch (const wirs::DatabaseError &e) {
        if (table.isOpen())
            table.cancel();
        report(error, refusalReason(e, id));
        if (kind)
            *kind = e.kind();
    }
    return false;
}

bool appendChecked(wirs::RegisterTable &table, const QString &id, const PlayerInput &input,
                   bool districtNzWhenEmpty, QString *error, wirs::DatabaseErrorKind *kind)
{
    // The table would cut a longer identifier to five characters and store somebody else's.
    if (id.size() > IdentifierWidth) {
        report(error, u"Identyfikator %1 nie mieści się w pięciu znakach"_s.arg(id));
        return false;
    }
    return postOrCancel(
        table, id, error,
        [&] {
            table.append();
            table.setFieldText(int(wirs::Field::ID), id);
            assignPlayer(table, input, districtNzWhenEmpty);
        },
        kind);
}

// How many times a new player follows other programs' new players before giving up: each
// retry re-reads the register, so only a station adding players as fast as we retry could
// outrun it.
constexpr int NewIdentifierAttempts = 10;

} // namespace

PlayerField checkPlayerInput(PlayerInput &input)
{
    input.firstName = wirs::capitalizeName(wirs::trimText(input.firstName));
    input.surname = wirs::capitalizeName(wirs::trimText(input.surname));
    input.club = wirs::trimText(input.club);
    if (input.firstName.isEmpty())
        return PlayerField::FirstName;
    if (input.surname.isEmpty())
        return PlayerField::Surname;
    if (input.coefficient.isEmpty())
        return PlayerField::Coefficient;
    if (input.district.isEmpty())
        return PlayerField::District;
    return PlayerField::None;
}

int initialLocalCounter(const wirs::RegisterTable &local)
{
    int counter = LocalCounterFloor;
    if (!local.isOpen())
        return counter;
    for (int p = 0; p < local.recordCount(); ++p)
        counter = std::max(counter, leadingNumber(local.textAt(p, int(wirs::Field::ID))));
    return counter;
}

QString localIdentifier(int number)
{
    if (number < 0 || number > LargestIdentifier)
        return {};
    return u"%1"_s.arg(number, IdentifierWidth, 10, QChar(u'0'));
}

bool appendPlayer(wirs::RegisterTable &table, const QString &id, const PlayerInput &input,
                  bool districtNzWhenEmpty, QString *error)
{
    return appendChecked(table, id, input, districtNzWhenEmpty, error, nullptr);
}

bool appendNewLocalPlayer(wirs::RegisterTable &local, int &counter, const PlayerInput &input, QString *id,
                          QString *error)
{
    for (int attempt = 0; attempt < NewIdentifierAttempts; ++attempt) {
        const QString next = localIdentifier(counter + 1);
        if (next.isEmpty()) {
            report(error, u"Nie można dodać zawodnika: identyfikatory bazy lokalnej doszły do 99999, "
                          u"a następny nie zmieści się w pięciu cyfrach."_s);
            return false;
        }
        wirs::DatabaseErrorKind kind = wirs::DatabaseErrorKind::Other;
        if (appendChecked(local, next, input, true, error, &kind)) {
            counter += 1;
            if (id)
                *id = next;
            return true;
        }
        if (kind != wirs::DatabaseErrorKind::DuplicateKey)
            return false;
        // Another program (Regista, another station) has added players since the counter was
        // read: what it added is read in, and the counter moves past every identifier taken.
        // Should a station that stores without pause take the next one again meanwhile, each
        // further try leaps twice as far ahead (1, 3, 7, ... numbers left unused), so that this
        // one overtakes it rather than chases it.
        try {
            local.refresh();
        } catch (const wirs::DatabaseError &e) {
            report(error, e.userText());
            return false;
        }
        counter = std::max(counter, initialLocalCounter(local)) + (1 << attempt) - 1;
        while (counter < LargestIdentifier && local.findById(localIdentifier(counter + 1)))
            ++counter;
    }
    return false;
}

bool correctCurrentPlayer(wirs::RegisterTable &table, const PlayerInput &input, bool districtNzWhenEmpty,
                          QString *error)
{
    // Editing an empty view would start a new record instead.
    if (!table.isOpen() || table.position() < 0) {
        report(error, u"Brak zawodnika do poprawienia"_s);
        return false;
    }
    const QString id = table.fieldText(int(wirs::Field::ID));
    return postOrCancel(table, id, error, [&] {
        table.edit();
        assignPlayer(table, input, districtNzWhenEmpty);
    });
}

} // namespace startel
