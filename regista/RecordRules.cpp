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

// The engine words a duplicate key as a "violation" (as the table engine of the older suite
// did); SQLite's own wording names the UNIQUE constraint. Either means a duplicate identifier.
bool isDuplicateKey(const QString &message)
{
    const QString upper = wirs::upperText(message);
    return upper.contains(u"VIOLATION") || upper.contains(u"UNIQUE");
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

std::optional<wirs::Field> RecordRules::checkAndNormalise(wirs::RegisterTable &table)
{
    const QString id = wirs::trimText(table.fieldText(position(Field::ID)));
    const std::optional<int> idValue = wirs::parseInteger(id);
    if (!idValue)
        return Field::ID;
    table.setFieldText(position(Field::ID), id.rightJustified(IdentifierWidth, u'0'));

    for (const Field nameField : {Field::IMIE, Field::NAZWISKO}) {
        const QString name = wirs::trimText(table.fieldText(position(nameField)));
        if (name.isEmpty())
            return nameField;
        table.setFieldText(position(nameField), wirs::capitalizeName(name));
    }

    // The coefficient is compared as the text the table gives for it; it is never rewritten.
    if (!m_lists.coefficients.contains(wirs::trimText(table.fieldText(position(Field::WK)))))
        return Field::WK;

    const QString district = wirs::upperText(wirs::trimText(table.fieldText(position(Field::OKREG))));
    if (!m_lists.districts.contains(district))
        return Field::OKREG;
    table.setFieldText(position(Field::OKREG), district);

    table.setFieldText(position(Field::KLUB), wirs::trimText(table.fieldText(position(Field::KLUB))));

    if (*idValue >= m_counter)
        m_counter = *idValue;
    return std::nullopt;
}

void RecordRules::attach(wirs::RegisterTable &table, std::function<void(wirs::Field)> ruleFailed,
                         std::function<void()> duplicate)
{
    QObject::connect(&table, &wirs::RegisterTable::appended, &table, [this, &table] {
        if (table.fieldText(position(Field::ID)).isEmpty())
            table.setFieldText(position(Field::ID), newIdentifier());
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
        if (!isDuplicateKey(error.message()))
            return false;
        if (duplicate)
            duplicate();
        return true;
    });
}

} // namespace regista
