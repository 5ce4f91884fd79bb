#pragma once

#include "Classification.h"

#include <QAbstractTableModel>

namespace cyklar {

// Shows a classification in a read-only grid without copying it. An empty classification
// shows one blank row under the titles.
class ClassificationModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ClassificationModel(const Classification &classification, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Every change of the classification is made between these two calls.
    void beginChange() { beginResetModel(); }
    void endChange() { endResetModel(); }

private:
    const Classification &m_classification;
};

} // namespace cyklar
