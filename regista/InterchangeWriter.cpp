/*
 * Builds the interchange file in memory. The constructor writes the header line, and each
 * addRecord call adds one record line. appendLine encodes both to Windows-1250, appends CR LF and
 * gathers the characters the encoding could not hold. Each field is formatted by the shared
 * interchange rule, except the WK coefficient, which has its own.
 */
#include "InterchangeWriter.h"

#include "Cp1250.h"
#include "InterchangeText.h"
#include "Numbers.h"

#include <QLocale>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace regista {

namespace {

using wirs::interchange::Separator;
constexpr char16_t IdTitle[] = u"PID";

// Always one decimal digit and "." whatever the locale; an empty coefficient, which only an
// old converted register can hold, counts as 0.
QString coefficientAsWritten(const QString &stored)
{
    // A stored value that parseDecimal rejects is also written as 0.0.
    const double value = wirs::parseDecimal(stored).value_or(0.0);
    // QLocale::c() fixes "." as the decimal point, and 'f' with precision 1 rounds or pads, so 2
    // becomes 2.0.
    return QLocale::c().toString(value, 'f', 1);
}

} // namespace

InterchangeWriter::InterchangeWriter()
{
    appendLine(headerLine());
}

QString InterchangeWriter::headerLine()
{
    QStringList titles{QString::fromUtf16(IdTitle)};
    // Field 0 takes the title PID rather than its schema name, so the loop starts at 1.
    for (int field = 1; field < wirs::FieldCount; ++field)
        titles.append(QString::fromUtf16(wirs::fieldDef(field).name));
    return titles.join(Separator);
}

QString InterchangeWriter::recordLine(const wirs::PlayerRecord &record)
{
    QStringList values;
    for (int field = 0; field < wirs::FieldCount; ++field) {
        if (field == static_cast<int>(wirs::Field::WK))
            values.append(coefficientAsWritten(record[field]));
        else
            values.append(wirs::interchange::valueAsWritten(record[field]));
    }
    return values.join(Separator);
}

void InterchangeWriter::addRecord(const wirs::PlayerRecord &record)
{
    appendLine(recordLine(record));
}

void InterchangeWriter::appendLine(const QString &line)
{
    QString unmappable;
    m_bytes += wirs::cp1250::fromUnicode(line, &unmappable);
    m_bytes += "\r\n";
    for (const QChar c : std::as_const(unmappable)) {
        // The linear search keeps each character once, in the order first met.
        if (!m_unmappable.contains(c))
            m_unmappable.append(c);
    }
}

} // namespace regista
