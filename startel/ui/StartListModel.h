#pragma once

#include <QAbstractTableModel>

namespace startel {

class StartListEditor;

// The start-list grid's model: the caption row and the rows on show of the editor, read-only.
// For individual and pairs tournaments every second entry has its start number on a coloured
// ground, so that the director sees where one pair ends and the next begins.
class StartListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit StartListModel(StartListEditor &editor, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    bool isColouredEntry(int gridRow) const;

    StartListEditor &m_editor;
};

} // namespace startel
