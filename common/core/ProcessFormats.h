#pragma once

#include <QChar>
#include <QString>

// The process-wide formatting conventions that every date and number of a program follows:
// dates year-month-day with "-", "." as decimal separator, whatever the user's regional settings.
namespace wirs {

struct ProcessFormats {
    QChar dateSeparator;
    QString shortDateFormat;
    QChar listSeparator;
    QChar decimalSeparator;
    bool operator==(const ProcessFormats &) const = default;
};

enum class Program { Startel, Regista, Cyklar };

ProcessFormats formatsFor(Program program);

// The conventions in force; before any program sets them, those of the user's locale.
ProcessFormats currentFormats();
void setCurrentFormats(const ProcessFormats &formats);

// Saves the conventions, sets those of a program, and puts the saved ones back at the end.
class ScopedProcessFormats {
public:
    explicit ScopedProcessFormats(Program program);
    ~ScopedProcessFormats();
    ScopedProcessFormats(const ScopedProcessFormats &) = delete;
    ScopedProcessFormats &operator=(const ScopedProcessFormats &) = delete;

private:
    ProcessFormats m_saved;
};

} // namespace wirs
