/*
 * Splits, recognises and writes lines of the semicolon-separated interchange layout. split hands
 * the work to the shared list splitter with ";" as the separator. isHeader splits a line, compares
 * the first eight fields in upper case against fixed names and checks only the ninth field's
 * prefix. reportLine builds a line that begins with a marker and quotes a field only when its
 * characters need it.
 */
#include "InterchangeLine.h"

#include "CommaList.h"
#include "NameCase.h"

#include <array>

using namespace Qt::StringLiterals;

namespace regista {

namespace {

constexpr QChar Separator = u';';
constexpr QChar Quote = u'"';

const std::array<QStringView, 8> &leadingColumns()
{
    static const std::array<QStringView, 8> columns{u"PID",   u"IMIE", u"NAZWISKO", u"WK",
                                                    u"OKREG", u"INFO", u"KLUB",     u"ZNIZKA"};
    return columns;
}

constexpr QStringView LastColumn = u"SKLADKA";

bool needsQuotes(QStringView field)
{
    for (const QChar c : field) {
        // Code 0 counts as well as the blanks 1 to 32, so no control character is ever written
        // bare.
        if (c.unicode() <= 32 || c == Quote || c == Separator)
            return true;
    }
    return false;
}

} // namespace

// The interchange file follows the settings lists' item rule with ";" as the separator, so the
// one list reader splits both.
QStringList InterchangeLine::split(QStringView line, bool *unterminated)
{
    return wirs::splitCommaList(line, Separator, unterminated);
}

bool InterchangeLine::isHeader(QStringView line)
{
    const QStringList fields = split(line);
    // Fewer than nine fields cannot name every column, and this check also keeps fields[8] in
    // range below.
    if (fields.size() < 9)
        return false;
    const auto &columns = leadingColumns();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (wirs::upperText(fields[int(i)]) != columns[i])
            return false;
    }
    // Only a prefix is required, so a ninth title such as SKLADKA_ROCZNA also passes.
    return wirs::upperText(fields[8]).startsWith(LastColumn);
}

QString InterchangeLine::reportLine(QStringView marker, const QStringList &fields)
{
    // Each field costs its length plus at most 3 (the separator and two quotes), so the
    // reservation covers every line without doubled quotes.
    qsizetype length = marker.size();
    for (const QString &field : fields)
        length += field.size() + 3;
    QString line;
    line.reserve(length);
    line.append(marker);
    for (const QString &field : fields) {
        line.append(Separator);
        if (!needsQuotes(field)) {
            line.append(field);
            continue;
        }
        line.append(Quote);
        for (const QChar c : field) {
            if (c == Quote)
                line.append(Quote);
            line.append(c);
        }
        line.append(Quote);
    }
    return line;
}

} // namespace regista
