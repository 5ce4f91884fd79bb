/*
 * Presents a Classification, held by reference, as a flat read-only table for Qt views: each call
 * reads it directly, so it must outlive the model, and each change to it goes between beginChange
 * and endChange, which reset the model.
 */
#include "ClassificationModel.h"

namespace cyklar {

ClassificationModel::ClassificationModel(const Classification &classification, QObject *parent)
    : QAbstractTableModel(parent), m_classification(classification)
{
}

int ClassificationModel::rowCount(const QModelIndex &parent) const
{
    // At least one row, so an empty classification shows a blank row under the titles.
    return parent.isValid() ? 0 : std::max(1, m_classification.rowCount());
}

int ClassificationModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_classification.columnCount();
}

QVariant ClassificationModel::data(const QModelIndex &index, int role) const
{
    // Also screens out the blank row, which has no data.
    if (!index.isValid() || index.row() >= m_classification.rowCount() || index.column() >= columnCount())
        return {};
    if (role == Qt::DisplayRole)
        return m_classification.cellText(index.row(), index.column());
    // Lp, Suma and every points column align right.
    if (role == Qt::TextAlignmentRole &&
        (index.column() == Classification::Lp || index.column() == Classification::Suma ||
         index.column() >= Classification::FixedColumns))
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant ClassificationModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    return m_classification.columnTitle(section);
}

} // namespace cyklar
