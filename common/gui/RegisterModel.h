#pragma once

#include "RegisterTable.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <QPointer>

namespace wirs {

// A register's current view as a table model: one row per visible record in view order, one
// column per shown field, titled with the field name. It holds no data of its own: every
// cell is read from the table when asked for, and the table's signals drive the model's.
class RegisterModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // columns: field positions to show, in that order; empty shows all nine in field order.
    explicit RegisterModel(RegisterTable *table, QList<int> columns = {}, QObject *parent = nullptr);

    RegisterTable *table() const { return m_table; }
    const QList<int> &columns() const { return m_columns; }
    // The field shown in a column, or -1.
    int fieldAt(int column) const;
    // The column that shows a field, or -1.
    int columnOf(int field) const;

    // Title backgrounds: `highlight` behind the title of the highlighted field's column,
    // `normal` behind every other. Without colours (the default) the style paints the titles.
    void setTitleColours(const QColor &normal, const QColor &highlight);
    // The field whose title is highlighted, or -1 for none.
    void setHighlightedField(int field);
    int highlightedField() const { return m_highlightedField; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    void connectTable();

    QPointer<RegisterTable> m_table;
    QList<int> m_columns;
    bool m_resetting = false;
    QColor m_titleColour;
    QColor m_highlightColour;
    int m_highlightedField = -1;
};

} // namespace wirs
