#pragma once

#include "ClassificationExport.h"
#include "ClassificationModel.h"
#include "DocumentPrinting.h"
#include "PrintSettings.h"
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

    // Opens the series of a definition file, as the open command does; a file that is not there
    // is a new, empty series, as the new-series command makes it.
    void openSeriesFile(const QString &path);
    // The series named first among the program's arguments opens once the window is on screen.
    void openFromCommandLine(const QStringList &arguments);

    // The classification as it prints now, dated today.
    wirs::PrintDocument printout(QDate today) const;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private Q_SLOTS:
    void openSeries();
    void newSeries();
    void closeWindow();
    void addTournamentAtEnd();
    void insertTournamentBefore();
    void printClassification();
    void previewClassification();
    void editPrintSettings();
    void saveAsText();
    void openCommandLineSeries();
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
    // The design's size, or what the controls need when that is more: the window's first
    // size and its least.
    void setInitialSize();
    void openRegisters();
    // Writes the definition unless `written` says closing already saw to it, and lets the
    // registers' aliases go.
    void finish(bool written = false);
    bool saveBeforeClosing();
    QString dialogFolder() const;
    int px(int designPixels) const;
    int rowHeight() const;
    int fixedColumnsWidth() const;
    int lpColumnWidth() const;
    void readSeries(const QString &path, bool busyCursor);
    bool writeDefinition();
    // Asks for a result file and adds its tournament at `place`.
    void addTournament(int place, const QString &caption);
    void showLookupError();
    void showNotices();
    // Runs a change of the series with both grids told before and laid out after.
    template <typename Fn> void change(Fn &&fn);
    void layOutTournamentList(int selectPlace);
    // The list's rows and width in the room its area has, and the buttons under it.
    void placeTournamentList();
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

    wirs::PrintSettings m_printSettings;
    QString m_commandLineSeries;
    bool m_finished = false;
    double m_scale = 1.0;
};

} // namespace cyklar
