#include "RegisterLookup.h"

using namespace Qt::StringLiterals;

namespace cyklar {

std::optional<wirs::PlayerRecord> RegisterLookup::find(wirs::RegisterTable *table, const QString &id)
{
    if (table == nullptr || !table->isOpen())
        return std::nullopt;
    try {
        if (table->locate(u"ID"_s, id))
            return table->currentRecord();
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
