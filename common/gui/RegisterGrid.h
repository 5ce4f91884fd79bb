#pragma once

#include "RegisterModel.h"

#include <QTableView>

namespace wirs {

// A read-only grid over a register that follows the table's current record both ways: the
// table moving selects and shows its row; the user choosing a row moves the table there.
class RegisterGrid : public QTableView {
    Q_OBJECT
public:
    explicit RegisterGrid(QWidget *parent = nullptr);

    // Shows the table (not owned) through a model of the given columns (empty: all fields).
    void setTable(RegisterTable *table, const QList<int> &columns = {});
    RegisterTable *table() const;
    RegisterModel *registerModel() const { return m_model; }
    // A column's width for a number of characters of the grid's font, digits included (the
    // registers' design gives widths in characters).
    int widthForCharacters(int characters) const;

private:
    void showCurrent();
    void followSelection(const QModelIndex &current);

    RegisterModel *m_model = nullptr;
    QMetaObject::Connection m_tableConnection;
    bool m_syncing = false;
};

} // namespace wirs
