/*
 * Provides a scoped wait cursor and the exception boundary for user commands. runCommand calls the
 * command; on any exception it shows the message from commandFailureText through the prompter and
 * returns false.
 */
#include "CommandGuard.h"

#include "PolishTexts.h"
#include "Prompter.h"
#include "RegisterSchema.h"

#include <QApplication>
#include <new>
#include <system_error>

using namespace Qt::StringLiterals;

namespace wirs {

WaitCursor::WaitCursor(bool shown) : m_shown(shown)
{
    // Setting and restoring both depend on m_shown, so WaitCursor(false) leaves the cursor
    // untouched.
    if (m_shown)
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor()
{
    if (m_shown)
        QApplication::restoreOverrideCursor();
}

QString commandFailureText(const std::exception &failure)
{
    // Checked in order: a DatabaseError keeps its own text, a system_error has its code message
    // passed through polishSystemError, and any other exception shows what() decoded as local
    // 8-bit text.
    if (const auto *database = dynamic_cast<const DatabaseError *>(&failure))
        return database->userText();
    if (dynamic_cast<const std::bad_alloc *>(&failure))
        return u"Zabrakło pamięci, polecenie nie zostało wykonane do końca."_s;
    if (const auto *system = dynamic_cast<const std::system_error *>(&failure))
        return u"System odmówił wykonania polecenia: %1"_s.arg(
            polishSystemError(QString::fromLocal8Bit(system->code().message())));
    return u"Polecenie przerwał nieoczekiwany błąd: %1"_s.arg(QString::fromLocal8Bit(failure.what()));
}

bool runCommand(QWidget *parent, const std::function<void()> &command)
{
    try {
        command();
        return true;
    } catch (const std::exception &failure) {
        Prompter::instance().error(parent, commandFailureText(failure));
    } catch (...) {
        Prompter::instance().error(parent, u"Polecenie przerwał nieoczekiwany błąd."_s);
    }
    return false;
}

} // namespace wirs
