#include "RegisterGrid.h"
#include "CommandGuard.h"

#include "Prompter.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMetaObject>
#include <algorithm>

namespace wirs {

RegisterGrid::RegisterGrid(QWidget *parent) : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    // A register of many thousands of players: rows of one line and one height, never measured
    // one by one; a long club name is cut at the column's edge rather than wrapped.
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    verticalHeader()->hide();
    horizontalHeader()->setHighlightSections(false);
}

RegisterTable *RegisterGrid::table() const
{
    return m_model ? m_model->table() : nullptr;
}

int RegisterGrid::widthForCharacters(int characters) const
{
    const QFontMetrics metrics = fontMetrics();
    const int character = std::max(metrics.averageCharWidth(), metrics.horizontalAdvance(u'0'));
    return characters * character + 14;
}

void RegisterGrid::setTable(RegisterTable *table, const QList<int> &columns)
{
    RegisterModel *oldModel = m_model;
    QItemSelectionModel *oldSelection = selectionModel();
    disconnect(m_tableConnection);
    m_model = table ? new RegisterModel(table, columns, this) : nullptr;
    setModel(m_model);
    // The view makes a selection model for each model it is given and leaves the old to us.
    delete oldSelection;
    delete oldModel;
    if (!table)
        return;
    m_tableConnection = connect(table, &RegisterTable::currentChanged, this, [this] { showCurrent(); });
    // The model resets the view's selection with itself; bring the current row back after it.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { showCurrent(); });
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { followSelection(current); });
    showCurrent();
}

void RegisterGrid::showCurrent()
{
    RegisterTable *t = table();
    if (!t || m_syncing)
        return;
    const int row = t->position();
    if (row < 0 || row >= m_model->rowCount()) {
        return;
    }
    m_syncing = true;
    const QModelIndex current = currentIndex();
    const QModelIndex target = m_model->index(row, current.isValid() ? current.column() : 0);
    selectionModel()->setCurrentIndex(target,
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(target);
    m_syncing = false;
}

void RegisterGrid::followSelection(const QModelIndex &current)
{
    RegisterTable *t = table();
    if (!t || m_syncing || !current.isValid() || current.row() == t->position())
        return;
    m_syncing = true;
    // Moving away posts a changed record; its failure is the user's to see.
    runCommand(this, [&] { t->moveTo(current.row()); });
    m_syncing = false;
    // A move that did not happen (the post was refused) puts the selection back, once the
    // view has finished the selection that the click or key started.
    if (t->position() != current.row())
        QMetaObject::invokeMethod(this, &RegisterGrid::showCurrent, Qt::QueuedConnection);
}

} // namespace wirs
