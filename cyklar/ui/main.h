/*
 * Declares the main window that shows a series classification. It owns the Series being shown,
 * holds a ClassificationModel pointer for the ranking grid and pointers to two register tables,
 * and exposes its child widgets as public pointers that start null until they are built. Public
 * slots take menu, tool-button and grid events. Private helpers build the controls and menu, open
 * and write a series, and lay out the two grids. Outside code reads the shared series only through
 * the const series() accessor.
 */
#pragma once

#include "ClassificationModel.h"
#include "RegisterLookup.h"
#include "RegisterTable.h"
#include "Series.h"

#include <QMainWindow>
#include <QModelIndex>

// Forward declarations are enough because the header only names these widget types through
// pointers.
class QAction;
class QLabel;
class QTableView;
class QTableWidget;
class QToolButton;

namespace cyklar {

// The classification window of a series ("Długofalówka"): the tournaments on the left, the
// players ranked by total on the right.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // Returns a const reference to the owned series, so callers can read it but not change it
    // through this accessor; the reference is valid only as long as the window lives.
    const Series &series() const { return m_series; }

    wirs::RegisterTable *TPZBS = nullptr; // federation register
    wirs::RegisterTable *TLOK = nullptr;  // local register

    QTableWidget *Memo1 = nullptr; // tournament list
    QTableView *Lista = nullptr;   // classification
    QToolButton *SpeedButton1 = nullptr;
    QToolButton *SpeedButton2 = nullptr;
    QToolButton *SpeedButton3 = nullptr;
    QToolButton *SpeedButton4 = nullptr;
    QToolButton *SpeedButton5 = nullptr;
    QToolButton *SpeedButton6 = nullptr;
    QToolButton *SpeedButton7 = nullptr;

public Q_SLOTS:
    void FormCreate();
    void FormClose();
    void Otwrz1Click();
    void Nowy1Click();
    void Koniec1Click();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton7Click();
    void Zmienopis1Click();
    void ListaClick(const QModelIndex &index);
    void SortClassification(int column);
    void oprogramie1Click();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    int px(int designPixels) const;
    int rowHeight() const;
    int fixedColumnsWidth() const;
    void buildMenu();
    QAction *addAction(QMenu *menu, const QString &name, const QString &text,
                       const QKeySequence &shortcut = {});
    void openSeries(const QString &path, bool busyCursor);
    bool writeDefinition();
    void showLookupError();
    // Runs a change of the series with both grids told before and laid out after.
    template <typename Fn> void change(Fn &&fn);
    void layOutTournamentList(int selectPlace);
    void layOutClassification();
    int selectedPlace() const;
    void fixWindowSize();

    RegisterLookup m_lookup{nullptr, nullptr};
    Series m_series;
    ClassificationModel *m_model = nullptr;
    QWidget *m_tournamentArea = nullptr;
    QWidget *m_classificationArea = nullptr;
    bool m_closed = false;
    double m_scale = 1.0;
};

} // namespace cyklar
