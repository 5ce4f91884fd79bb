/*
 * Presents a RegisterTable as a flat Qt table model by mirroring the table's signals: view resets
 * become model resets, a record's change refreshes its row, and the insertion or removal of one
 * record becomes a row insertion or removal at the same position. Cells and titles are read on
 * demand through the column list, which maps each model column to a field position. Title
 * background colours and a highlighted field are kept here and announced by headerDataChanged.
 */
#include "RegisterModel.h"

#include <QBrush>

namespace wirs {

RegisterModel::RegisterModel(RegisterTable *table, QList<int> columns, QObject *parent)
    : QAbstractTableModel(parent), m_table(table), m_columns(std::move(columns))
{
    if (m_columns.isEmpty()) {
        for (int field = 0; field < FieldCount; ++field)
            m_columns << field;
    }
    // The range check runs after the empty-list default, so a given list whose entries all fall
    // outside 0 to FieldCount-1 leaves no columns at all; e.g. {2, -1, FieldCount} becomes {2}.
    m_columns.removeIf([](int field) { return field < 0 || field >= FieldCount; });
    connectTable();
}

void RegisterModel::connectTable()
{
    if (!m_table)
        return;
    // m_resetting pairs the calls: repeated about-to-reset signals open only one reset, and a
    // viewReset with none before it opens its own, so each endResetModel follows exactly one
    // beginResetModel.
    connect(m_table, &RegisterTable::viewAboutToBeReset, this, [this] {
        if (!m_resetting) {
            m_resetting = true;
            beginResetModel();
        }
    });
    connect(m_table, &RegisterTable::viewReset, this, [this] {
        if (!m_resetting)
            beginResetModel();
        m_resetting = false;
        endResetModel();
    });
    connect(m_table, &RegisterTable::recordChanged, this, [this](int position) {
        if (!m_columns.isEmpty())
            Q_EMIT dataChanged(index(position, 0), index(position, int(m_columns.size()) - 1));
    });
    connect(m_table, &RegisterTable::recordAboutToBeInserted, this,
            [this](int position) { beginInsertRows({}, position, position); });
    connect(m_table, &RegisterTable::recordInserted, this, [this] { endInsertRows(); });
    connect(m_table, &RegisterTable::recordAboutToBeRemoved, this,
            [this](int position) { beginRemoveRows({}, position, position); });
    connect(m_table, &RegisterTable::recordRemoved, this, [this] { endRemoveRows(); });
    // A table that goes away first leaves an empty model behind.
    connect(m_table, &QObject::destroyed, this, [this] {
        beginResetModel();
        endResetModel();
    });
}

int RegisterModel::fieldAt(int column) const
{
    return column >= 0 && column < m_columns.size() ? m_columns[column] : -1;
}

int RegisterModel::columnOf(int field) const
{
    // Duplicates are kept, so a field listed twice reports its first column.
    return int(m_columns.indexOf(field));
}

int RegisterModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_table ? 0 : m_table->recordCount();
}

int RegisterModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant RegisterModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !checkIndex(index, CheckIndexOption::IndexIsValid) || !m_table)
        return {};
    return m_table->textAt(index.row(), m_columns[index.column()]);
}

QVariant RegisterModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < m_columns.size())
        return QString::fromUtf16(fieldDef(m_columns[section]).name);
    // Answered only after setTitleColours has given a valid normal colour; otherwise the base
    // class answers and the style paints the titles.
    if (orientation == Qt::Horizontal && role == Qt::BackgroundRole && section >= 0 &&
        section < m_columns.size() && m_titleColour.isValid())
        return QBrush(m_columns[section] == m_highlightedField ? m_highlightColour : m_titleColour);
    return QAbstractTableModel::headerData(section, orientation, role);
}

void RegisterModel::setTitleColours(const QColor &normal, const QColor &highlight)
{
    m_titleColour = normal;
    m_highlightColour = highlight;
    // An empty column list is skipped, since the range 0 to -1 names no section.
    if (!m_columns.isEmpty())
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, static_cast<int>(m_columns.size()) - 1);
}

void RegisterModel::setHighlightedField(int field)
{
    if (field == m_highlightedField)
        return;
    m_highlightedField = field;
    if (!m_columns.isEmpty())
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, static_cast<int>(m_columns.size()) - 1);
}

Qt::ItemFlags RegisterModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

} // namespace wirs
