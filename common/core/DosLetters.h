#pragma once

#include <QByteArray>
#include <QByteArrayView>

// The conversions between Windows-1250 letters and the DOS letters of the scoring program's
// fixed-width files.
namespace wirs {

// The eighteen Polish letters between Windows-1250 bytes and DOS bytes; every other byte
// passes unchanged. Apply each exactly once per direction: the columns share byte values.
QByteArray winToDos(QByteArrayView windows1250);
QByteArray dosToWin(QByteArrayView dos);

} // namespace wirs
