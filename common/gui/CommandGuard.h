#pragma once

#include <QString>
#include <exception>
#include <functional>

class QWidget;

namespace wirs {

// The wait cursor for as long as the object lives, however the scope is left; nested ones
// stack as Qt's override cursor does.
class WaitCursor {
public:
    explicit WaitCursor(bool shown = true);
    ~WaitCursor();
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

private:
    bool m_shown;
};

// What a person is told of a failure that stopped a command: the register engine's own Polish
// text for its errors, a plain Polish sentence for the rest (no memory, the system refusing a
// thread or a file, anything else).
QString commandFailureText(const std::exception &failure);

// Runs one command of a window or a dialog. Whatever it throws ends there: it is shown through
// the prompt seam, so that no exception escapes through a Qt slot, and everything the command
// holds by scope (a wait cursor, a bulk run) is released on the way out. True when the command
// ran to its end.
bool runCommand(QWidget *parent, const std::function<void()> &command);

} // namespace wirs
