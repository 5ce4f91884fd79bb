#pragma once

#include "ClassificationModel.h"
#include "RegisterLookup.h"
#include "RegisterTable.h"
#include "Series.h"

#include <QMainWindow>
#include <QModelIndex>

class QAction;
class QMenu;
class QTableView;
class QTableWidget;
class QToolButton;

namespace cyklar {

// The classification window of a series ("Długofalówka"): the tournaments on the left, the
// players ranked by total on the right.
class ClassificationWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit ClassificationWindow(QWidget *parent = nullptr);
    ~ClassificationWindow() override;

    const Series &series() const { return m_series; }

protected:
    void closeEvent(QCloseEvent *event) override;

private Q_SLOTS:
    void openSeries();
    void newSeries();
    void closeWindow();
    void addTournamentAtEnd();
    void removeTournament();
    void editRules();
    void changeTournamentName();
    void sortByClickedColumn(const QModelIndex &index);
    void sortClassification(int column);
    void showAbout();

private:
    void buildMenu();
    void buildControls();
    QAction *addMenuAction(QMenu *menu, const QString &name, const QString &text,
                           const QKeySequence &shortcut = {});
    void fixWindowSize();
    void openRegisters();
    void finish();
    int px(int designPixels) const;
    int rowHeight() const;
    int fixedColumnsWidth() const;
    void readSeries(const QString &path, bool busyCursor);
    bool writeDefinition();
    void showLookupError();
    // Runs a change of the series with both grids told before and laid out after.
    template <typename Fn> void change(Fn &&fn);
    void layOutTournamentList(int selectPlace);
    void layOutClassification();
    int selectedPlace() const;

    wirs::RegisterTable *m_federation = nullptr;
    wirs::RegisterTable *m_local = nullptr;
    RegisterLookup m_lookup{nullptr, nullptr};
    Series m_series;
    ClassificationModel *m_model = nullptr;

    QWidget *m_tournamentArea = nullptr;
    QTableWidget *m_tournamentList = nullptr;
    QToolButton *m_addAtEndButton = nullptr;
    QToolButton *m_insertBeforeButton = nullptr;
    QToolButton *m_removeButton = nullptr;
    QToolButton *m_rulesButton = nullptr;
    QToolButton *m_printButton = nullptr;
    QToolButton *m_saveAsTextButton = nullptr;
    QToolButton *m_closeButton = nullptr;
    QWidget *m_classificationArea = nullptr;
    QTableView *m_classificationView = nullptr;

    bool m_finished = false;
    double m_scale = 1.0;
};

} // namespace cyklar
