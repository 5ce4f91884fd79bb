/*
 * A location is a server when it starts with either PostgreSQL scheme, in any case.
 */
#include "RegisterDatabase.h"

namespace wirs {

bool isServerLocation(const QString &location)
{
    return location.startsWith(QStringLiteral("postgresql://"), Qt::CaseInsensitive) ||
           location.startsWith(QStringLiteral("postgres://"), Qt::CaseInsensitive);
}

} // namespace wirs
