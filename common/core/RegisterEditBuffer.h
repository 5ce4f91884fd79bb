#pragma once

#include "RegisterDatabase.h"
#include "RegisterSchema.h"

#include <QString>

namespace wirs {

class RegisterStore;

// The record being edited or appended, apart from the stored rows until it is posted.
// It applies the field rules as texts are assigned (cut to the field width, WK parsed) and
// checks the required fields before a post.
class RegisterEditBuffer {
public:
    // An empty new record.
    void startNew();
    // A copy of a stored row, which keeps its identifier as the key to update it by.
    void startFrom(const RegisterStore &store, int row);

    const PlayerRecord &record() const { return m_record; }
    const QString &text(int field) const { return m_record[field]; }
    double wk() const { return m_wk; }
    // Throws DatabaseError on a coefficient that is not a number; the old one stays then.
    void setText(int field, const QString &text);

    bool isModified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }
    // The stored row being edited; -1 for a new record.
    int row() const { return m_row; }
    // The identifier the edited row had when editing began.
    const QString &originalId() const { return m_originalId; }

    // Throws "Field 'X' must have a value" for the first empty required field that a table of
    // storedFieldCount fields has.
    static void checkRequired(const RowValues &values, int storedFieldCount);
    // The text a field keeps of `text`: cut to the field width; WK in its shortest decimal form.
    // Throws DatabaseError on a coefficient that is not a number.
    static QString storedText(int field, const QString &text);
    // The record as a table of storedFieldCount fields stores it (the rest left empty); the
    // texts point into this buffer.
    RowValues values(int storedFieldCount) const;

private:
    PlayerRecord m_record;
    double m_wk = EmptyNumber;
    int m_row = -1;
    QString m_originalId;
    bool m_modified = false;
};

} // namespace wirs
