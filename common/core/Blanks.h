#pragma once

#include <QChar>

// The blank characters of the suite's formats, in one place. Each format has its own set,
// fixed by the program that reads it; a reader names the set it follows.
namespace wirs::blanks {

// Trimming of names and fields: every code up to and including the space.
constexpr bool isSpaceOrControl(QChar c)
{
    return c.unicode() <= 32;
}

// The lists in the settings file: codes 1 to 32 (code 0 ends the text, because the lists were
// walked as NUL-terminated strings).
constexpr bool isListBlank(QChar c)
{
    return c.unicode() >= 1 && c.unicode() <= 32;
}

// The white space of C: space, tab, vertical tab, form feed, CR and LF.
constexpr bool isProfileBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\v' || c == u'\f' || c == u'\r' || c == u'\n';
}

// Around the lines, names and values of an INI-style file, as the private-profile functions of
// Windows skip them: that white space and Ctrl-Z, the end-of-file mark that DOS editors leave
// after the last line.
constexpr bool isIniBlank(QChar c)
{
    return isProfileBlank(c) || c.unicode() == 26;
}

// Between the values of the scoring program's tournament and start-list files: tab, line
// ends, Ctrl-Z and the space.
constexpr bool isValueBlank(char16_t c)
{
    return c == u'\t' || c == u'\n' || c == u'\r' || c == 26 || c == u' ';
}

} // namespace wirs::blanks
