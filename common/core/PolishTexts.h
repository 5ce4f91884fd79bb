#pragma once

#include <QString>

class QCoreApplication;

namespace wirs {

// Qt's own texts (the buttons "Tak", "Nie", "Anuluj", the file and print dialogs, the file
// errors Qt words itself) in Polish: installs Qt's Polish translation into the application.
// False when the translation files are not installed; the programs then still work, in part
// in English.
bool installQtPolishTranslation(QCoreApplication &application);

// A file error as the system words it ("No space left on device", "Permission denied", Qt's
// "Unknown error") in Polish; a text it does not know is returned as it is.
QString polishSystemError(const QString &text);

} // namespace wirs
