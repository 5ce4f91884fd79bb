#pragma once

namespace wirs {

// Thrown from a window's creation to end the program at once with an exit code and no message
// (a register directory that can be neither entered nor created).
struct ExitProgram {
    int code;
};

} // namespace wirs
