#include "InterchangeText.h"

namespace wirs::interchange {

QString valueAsWritten(const QString &value)
{
    if (value.contains(u' '))
        return u'"' + value + u'"';
    return value;
}

QString lineAsWritten(const QStringList &values)
{
    QStringList written;
    written.reserve(values.size());
    for (const QString &value : values)
        written.append(valueAsWritten(value));
    return written.join(Separator);
}

} // namespace wirs::interchange
