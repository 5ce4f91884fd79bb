#include "RegisterLookup.h"

using namespace Qt::StringLiterals;

namespace cyklar {

// Asks the identifier index directly: naming a series' players must not move the register
// grids, post an edit in progress or depend on a filter someone set on the table. That answer
// comes from memory; the catch keeps a failing register from stopping the naming, should a
// lookup ever need the database.
std::optional<wirs::PlayerRecord> RegisterLookup::find(wirs::RegisterTable *table, const QString &id)
{
    if (table == nullptr)
        return std::nullopt;
    // A register that could not be opened is not one that lacks the player: the window says
    // so, rather than show his row without a name as if nobody knew him.
    if (!table->isOpen()) {
        if (m_error.isEmpty())
            m_error = (table == m_federation ? u"Baza ZOZA"_s : u"Baza lokalna"_s) +
                      u" nie jest otwarta: jej zawodnicy są pokazani bez nazwisk."_s;
        return std::nullopt;
    }
    try {
        return table->findById(id);
    } catch (const wirs::DatabaseError &e) {
        if (m_error.isEmpty())
            m_error = e.userText();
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
