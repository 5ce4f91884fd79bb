#include "StartListModel.h"

#include "StartListEditor.h"
#include "StartListPrint.h"

#include <QColor>

using namespace Qt::StringLiterals;

namespace startel {

namespace {
const QColor ColouredEntry(192, 192, 0);
} // namespace

StartListModel::StartListModel(StartListEditor &editor, QObject *parent)
    : QAbstractTableModel(parent), m_editor(editor)
{
    // The editor announces changes as a whole; a start list has a few hundred rows at most, so
    // a reset costs nothing worth avoiding. It begins while the old rows are still on show, so
    // that views and the selection let go of them before they change.
    connect(&m_editor, &StartListEditor::rowsAboutToChange, this, &StartListModel::beginResetModel);
    connect(&m_editor, &StartListEditor::rowsChanged, this, &StartListModel::endResetModel);
}

int StartListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_editor.rowCount();
}

int StartListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(ColumnCount);
}

QVariant StartListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_editor.rowCount() || index.column() >= ColumnCount)
        return {};
    const int gridRow = index.row() + 1;
    switch (role) {
    case Qt::DisplayRole:
    // The narrow columns cut long texts short; the whole text shows when the mouse rests on it.
    case Qt::ToolTipRole:
        return m_editor.row(gridRow)[size_t(index.column())];
    case Qt::BackgroundRole:
        if (index.column() == NR && isColouredEntry(gridRow))
            return ColouredEntry;
        return {};
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignTop);
    default:
        return {};
    }
}

QVariant StartListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const QStringList captions = startListCaptions();
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= captions.size())
        return {};
    return captions[section];
}

bool StartListModel::isColouredEntry(int gridRow) const
{
    if (m_editor.kind() == TournamentKind::Teams)
        return false;
    const int perEntry = std::max(1, m_editor.rowsPerEntry());
    const int ordinal = (gridRow + perEntry - 1) / perEntry;
    return ordinal % 2 == 0;
}

} // namespace startel
