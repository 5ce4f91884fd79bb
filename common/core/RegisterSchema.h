#pragma once

#include <QByteArray>
#include <QFlags>
#include <QString>
#include <QStringView>
#include <array>
#include <exception>
#include <limits>

// What every part of the register engine agrees on: the fields of a register row, its
// indexes, the record handed to programs, the engine's error and how a locate matches.
namespace wirs {

// The nine fields of a register row, in their stored order.
enum class Field : int { ID, IMIE, NAZWISKO, WK, OKREG, INFO, KLUB, ZNIZKA, SKLADKA };
inline constexpr int FieldCount = 9;

// The value of an empty coefficient (WK is a number; every other field is text).
inline constexpr double EmptyNumber = std::numeric_limits<double>::quiet_NaN();

struct FieldDef {
    const char16_t *name;
    int width; // characters; 0 for WK (a number)
    bool required;
};
const FieldDef &fieldDef(int position);
// Position of a field name (without regard to case), or -1.
int fieldPosition(QStringView name);
// The same, but an unknown name throws DatabaseError.
int checkedFieldPosition(QStringView name);
// Throws DatabaseError for a position outside the nine fields.
void checkFieldPosition(int position);

// A named index covers one field, ascending; the empty name is the primary index on ID.
struct IndexDef {
    const char16_t *name;
    Field field;
};
// The indexes in their defined order, the primary one first.
const std::array<IndexDef, 8> &indexDefs();
// The index of a name (without regard to case), or nullptr.
const IndexDef *findIndexDef(QStringView name);

// One register row as texts; WK in its shortest decimal form with "." ("0", "0.5", "12").
struct PlayerRecord {
    std::array<QString, FieldCount> fields;
    QString &operator[](Field f) { return fields[static_cast<int>(f)]; }
    const QString &operator[](Field f) const { return fields[static_cast<int>(f)]; }
    QString &operator[](int i) { return fields[i]; }
    const QString &operator[](int i) const { return fields[i]; }
    bool operator==(const PlayerRecord &) const = default;
};

// What went wrong in the register engine, set where the failure arises, so that callers
// decide by it and never by the wording of a message.
enum class DatabaseErrorKind {
    Other,            // the message is already meant for a person
    Closed,           // the register is not open
    Usage,            // an operation the table's state does not allow (no record, not editing, ...)
    DuplicateKey,     // the identifier is taken
    MissingField,     // a required field is empty; field() names it
    BadNumber,        // a coefficient that is not a number
    RecordGone,       // another program deleted the record meanwhile
    ChangedElsewhere, // another station changed the record meanwhile; nothing was overwritten
    Busy,             // another program holds the lock
    ReadOnly,         // the register cannot be written
    DiskFull,
    Io,
    NotRegister, // the file is no register (not a database, damaged, or without the table)
    Unreachable, // the register's server cannot be reached, or the connection to it was lost
};

// A failure of the register engine. message() is the engine's own text (what a log or a tool
// shows); userText() is what a person is told: Polish, from the kind, with the detail after it.
class DatabaseError : public std::exception {
public:
    // A failure whose text is already Polish and meant for a person.
    explicit DatabaseError(QString message);
    DatabaseError(DatabaseErrorKind kind, QString message, QString field = {});
    DatabaseErrorKind kind() const { return m_kind; }
    const QString &message() const { return m_message; }
    // The field a MissingField error is about.
    const QString &field() const { return m_field; }
    QString userText() const;
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    DatabaseErrorKind m_kind = DatabaseErrorKind::Other;
    QString m_message;
    QString m_field;
    QByteArray m_utf8;
};

enum class LocateOption { CaseInsensitive = 1, PartialKey = 2 };
Q_DECLARE_FLAGS(LocateOptions, LocateOption)

} // namespace wirs

Q_DECLARE_OPERATORS_FOR_FLAGS(wirs::LocateOptions)
