#include "RegisterLookup.h"

namespace cyklar {

// Asks the identifier index directly: naming a series' players must not move the register
// grids, post an edit in progress or depend on a filter someone set on the table. That answer
// comes from memory; the catch keeps a failing register from stopping the naming, should a
// lookup ever need the database.
std::optional<wirs::PlayerRecord> RegisterLookup::find(wirs::RegisterTable *table, const QString &id)
{
    if (table == nullptr || !table->isOpen())
        return std::nullopt;
    try {
        return table->findById(id);
    } catch (const wirs::DatabaseError &e) {
        if (m_error.isEmpty())
            m_error = e.message();
    }
    return std::nullopt;
}

std::optional<wirs::PlayerRecord> RegisterLookup::operator()(const QString &id)
{
    if (std::optional<wirs::PlayerRecord> found = find(m_federation, id))
        return found;
    return find(m_local, id);
}

QString RegisterLookup::takeError()
{
    return std::exchange(m_error, QString());
}

} // namespace cyklar
