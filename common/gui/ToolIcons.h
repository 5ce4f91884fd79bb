#pragma once

#include <QIcon>
#include <array>

namespace wirs {

// The faces of the programs' tool buttons. A button shows one of these, with its hint as
// tooltip; a letter is never a button's only face.
enum class ToolIcon {
    Add,          // add at the end
    InsertBefore, // add before the selected one
    Remove,
    Rules,
    Print,
    SaveAsText,
    Close,
    MoveRight,
    MoveLeft,
    MoveUp,
    MoveDown,
    Finances, // the takings of a tournament
};

inline constexpr std::array AllToolIcons{ToolIcon::Add,    ToolIcon::InsertBefore, ToolIcon::Remove,
                                         ToolIcon::Rules,  ToolIcon::Print,        ToolIcon::SaveAsText,
                                         ToolIcon::Close,  ToolIcon::MoveRight,    ToolIcon::MoveLeft,
                                         ToolIcon::MoveUp, ToolIcon::MoveDown,     ToolIcon::Finances};

// The sizes, in pixels, at which every tool icon has a pixmap of its own.
inline constexpr std::array ToolIconSizes{16, 24, 32, 48};

// The icon for a tool button: the style's standard icon where one says the same thing, else one
// drawn here. Needs a QApplication.
QIcon toolIcon(ToolIcon icon);

} // namespace wirs
