#include "RecordRules.h"

#include "NameCase.h"
#include "Numbers.h"

#include <QObject>

namespace regista {

namespace {

using wirs::Field;

constexpr int LowestCounter = 90000;
constexpr int HighestIdentifier = 99999;
constexpr int IdentifierWidth = 5;

int position(Field field)
{
    return static_cast<int>(field);
}

} // namespace

RecordRules::RecordRules(const wirs::CodeLists &lists) : m_lists(lists) {}

void RecordRules::seedCounter(const wirs::RegisterTable &table)
{
    // The highest identifier in identifier order, read without moving the table's cursor
    // (the view may stand in another order when a window reseeds).
    QString highest;
    const int count = table.recordCount();
    if (table.indexName().isEmpty()) {
        if (count > 0)
            highest = table.textAt(count - 1, position(Field::ID));
    } else {
        for (int i = 0; i < count; ++i) {
            const QString id = table.textAt(i, position(Field::ID));
            if (id > highest)
                highest = id;
        }
    }
    const int value = wirs::parseInteger(highest).value_or(0);
    m_counter = std::max(value, LowestCounter);
}

QString RecordRules::newIdentifier() const
{
    if (m_counter >= HighestIdentifier)
        return {};
    return QString::number(m_counter + 1);
}

std::optional<wirs::Field> RecordRules::normalise(wirs::PlayerRecord &record) const
{
    // Each value goes back as the table would keep it, so a later rule reads what is stored.
    const auto keep = [&record](Field field, const QString &text) {
        const int i = position(field);
        record[i] = text.left(wirs::fieldDef(i).width);
    };

    const QString id = wirs::trimText(record[Field::ID]);
    if (!wirs::parseInteger(id))
        return Field::ID;
    keep(Field::ID, id.rightJustified(IdentifierWidth, u'0'));

    for (const Field nameField : {Field::IMIE, Field::NAZWISKO}) {
        const QString name = wirs::trimText(record[nameField]);
        if (name.isEmpty())
            return nameField;
        keep(nameField, wirs::capitalizeName(name));
    }

    // The coefficient is compared as the text the table gives for it; it is never rewritten.
    if (!m_lists.coefficients.contains(wirs::trimText(record[Field::WK])))
        return Field::WK;

    const QString district = wirs::upperText(wirs::trimText(record[Field::OKREG]));
    if (!m_lists.districts.contains(district))
        return Field::OKREG;
    keep(Field::OKREG, district);

    keep(Field::KLUB, wirs::trimText(record[Field::KLUB]));
    return std::nullopt;
}

void RecordRules::follow(const wirs::PlayerRecord &record)
{
    const int value = wirs::parseInteger(record[Field::ID]).value_or(0);
    if (value >= m_counter)
        m_counter = value;
}

std::optional<wirs::Field> RecordRules::checkAndNormalise(wirs::PlayerRecord &record)
{
    const std::optional<Field> failed = normalise(record);
    if (!failed)
        follow(record);
    return failed;
}

std::optional<wirs::Field> RecordRules::checkAndNormalise(wirs::RegisterTable &table)
{
    const wirs::PlayerRecord before = table.currentRecord();
    wirs::PlayerRecord record = before;
    const std::optional<Field> failed = checkAndNormalise(record);
    // What was normalised before a rule failed stays normalised on the edit page.
    for (int i = 0; i < wirs::FieldCount; ++i) {
        if (i != position(Field::WK) && record[i] != before[i])
            table.setFieldText(i, record[i]);
    }
    return failed;
}

void RecordRules::attach(wirs::RegisterTable &table, std::function<void(wirs::Field)> ruleFailed,
                         std::function<void()> duplicate)
{
    QObject::connect(&table, &wirs::RegisterTable::appended, &table, [this, &table] {
        if (table.fieldText(position(Field::ID)).isEmpty()) {
            m_handedOut = newIdentifier();
            m_renewals = 0;
            table.setFieldText(position(Field::ID), m_handedOut);
        }
    });
    // Only an identifier the counter gave is renewed: one the director typed is his to mend.
    table.setIdentifierRenewer([this, &table](const QString &taken) -> QString {
        if (taken.isEmpty() || taken != m_handedOut)
            return {};
        // What the other stations stored meanwhile is not in this one's view yet: the register's
        // own highest identifier is. A station that loses the race again and again to one that
        // stores without pause leaps a little further each time, so that it overtakes rather than
        // chases it (leaving a few numbers unused, which nothing minds).
        m_counter = std::max({m_counter, wirs::parseInteger(taken).value_or(m_counter),
                              wirs::parseInteger(table.highestStoredIdentifier()).value_or(m_counter)}) +
                    m_renewals++;
        QString next = newIdentifier();
        while (!next.isEmpty() && table.findById(next)) {
            ++m_counter;
            next = newIdentifier();
        }
        m_handedOut = next;
        if (!next.isEmpty())
            m_counter += 1; // the record goes in under it: the next new one gets the one after
        return next;
    });
    table.setPostGuard([this, &table, ruleFailed = std::move(ruleFailed)] {
        const std::optional<Field> failed = checkAndNormalise(table);
        if (!failed)
            return true;
        if (ruleFailed)
            ruleFailed(*failed);
        return false;
    });
    table.setPostErrorHandler([duplicate = std::move(duplicate)](const wirs::DatabaseError &error) {
        if (error.kind() != wirs::DatabaseErrorKind::DuplicateKey)
            return false;
        if (duplicate)
            duplicate();
        return true;
    });
}

} // namespace regista
