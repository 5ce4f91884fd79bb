/*
 * Keeps the formats for numbers, dates and lists that the whole process uses. A function-local
 * optional holds formats set explicitly; until one is set, each call reads them from the system
 * locale. ScopedProcessFormats installs a program's fixed set and puts back, on destruction,
 * whatever was in force before, so nested scopes must end in reverse order.
 */
#include "ProcessFormats.h"

#include <QLocale>
#include <optional>

using namespace Qt::StringLiterals;

namespace wirs {

namespace {
std::optional<ProcessFormats> &inForce()
{
    static std::optional<ProcessFormats> formats;
    return formats;
}

ProcessFormats fromSystemLocale()
{
    const QLocale locale = QLocale::system();
    ProcessFormats f;
    f.decimalSeparator = locale.decimalPoint().isEmpty() ? u'.' : locale.decimalPoint().at(0);
    f.shortDateFormat = locale.dateFormat(QLocale::ShortFormat);
    f.dateSeparator = u'/';
    // The first non-letter in the short format is the separator: "d.MM.yyyy" gives '.', and a
    // format without one keeps '/'.
    for (const QChar c : f.shortDateFormat) {
        if (!c.isLetter()) {
            f.dateSeparator = c;
            break;
        }
    }
    // Lists use ';' when the decimal separator is ',', so that list items and decimals stay apart.
    f.listSeparator = f.decimalSeparator == u',' ? u';' : u',';
    return f;
}
} // namespace

ProcessFormats formatsFor(Program program)
{
    switch (program) {
    case Program::Startel:
        return {u'-', u"yyyy/mm/dd"_s, u',', u'.'};
    case Program::Regista:
        return {u'-', u"yyyy/MM/dd"_s, u';', u'.'};
    case Program::Cyklar:
        return {u'-', u"yyyy/mm/dd"_s, u',', u'.'};
    }
    // Reached only for a value outside the enumerators above.
    return {u'-', u"yyyy/mm/dd"_s, u',', u'.'};
}

ProcessFormats currentFormats()
{
    return inForce() ? *inForce() : fromSystemLocale();
}

void setCurrentFormats(const ProcessFormats &formats)
{
    inForce() = formats;
}

ScopedProcessFormats::ScopedProcessFormats(Program program) : m_saved(currentFormats())
{
    setCurrentFormats(formatsFor(program));
}

ScopedProcessFormats::~ScopedProcessFormats()
{
    setCurrentFormats(m_saved);
}

} // namespace wirs
