/*
 * Runs the series main window: a tournament list on the left, a classification grid on the right
 * fed by a ClassificationModel over the series, and a menu. Two register tables, TPZBS and TLOK,
 * are opened under aliases at start and back a RegisterLookup, through which the series resolves
 * identifiers. Every edit of the series runs through change(), which brackets the model update,
 * lays out both grids again and reports lookup errors. The window keeps a fixed size, and the
 * grids resize inside fixed areas. The series definition is written before another one opens and
 * once on close.
 */
#include "main.h"

#include "AliasMap.h"
#include "Prompter.h"
#include "SharedSettings.h"
#include "TextConstants.h"
#include "AboutBox.h"
#include "regul.h"
#include "uopis.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace cyklar {

namespace {

// Sizes are in design pixels and scaled by px(), except ButtonSize and ButtonGap, which are used
// as they stand.
constexpr int RowHeight = 20;
constexpr int NumberColumnWidth = 28;
constexpr int NameColumnWidth = 160;
constexpr int PointsColumnWidth = 28;
// One width per fixed classification column; the width at index 1 is also the reference for
// m_scale.
constexpr std::array<int, Classification::FixedColumns> FixedColumnWidths{28, 43, 140, 28, 28, 28, 36};
// The tournament list is always at least 5 rows tall and at most 16; beyond 16 entries it scrolls.
constexpr int MinTournamentRows = 5;
constexpr int MaxTournamentRows = 16;
constexpr int MaxClassificationRows = 15; // under the title row
// At most five points columns show before the grid scrolls sideways.
constexpr int MaxPointsColumns = 5;
constexpr int ButtonSize = 28;
constexpr int ButtonGap = 6;

const QString SeriesFilter = u"Definicja punktacji długofalowej Wirsa (*.ddf)"_s;
const QString ResultFilter = u"Dane długofalowe Wirsa (*.pdx)"_s;

// The extension a file dialog adds to a name typed without one.
QString withDefaultExtension(const QString &path, const QString &extension)
{
    return QFileInfo(path).suffix().isEmpty() ? path + u'.' + extension : path;
}

// Sets the wait cursor for its lifetime when asked and restores it on scope exit, exceptions
// included. Copying is deleted so that each override is restored exactly once.
class BusyCursor {
public:
    explicit BusyCursor(bool on) : m_on(on)
    {
        if (m_on)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~BusyCursor()
    {
        if (m_on)
            QApplication::restoreOverrideCursor();
    }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;

private:
    bool m_on;
};

// Text buttons of a fixed square size, not scaled with the font.
QToolButton *speedButton(QWidget *parent, const QString &name, const QString &text, const QString &hint)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(hint);
    button->setFixedSize(ButtonSize, ButtonSize);
    return button;
}

// The style's scroll bar width, used to reserve room for a bar in the geometry sums.
int scrollBarExtent(const QWidget *widget)
{
    return widget->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, widget);
}

} // namespace

// The tables must exist before the lookup that wraps them, and the series' lookup reads m_lookup
// through this each time it is called. buildControls creates m_model, which FormCreate's change()
// uses. fixWindowSize comes last, once every area has its size. The window flags leave out a
// maximize button.
TForm1::TForm1(QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(u"Form1"_s);
    setWindowTitle(u"Długofalówka"_s);
    TPZBS = new wirs::RegisterTable(this);
    TPZBS->setObjectName(u"TPZBS"_s);
    TLOK = new wirs::RegisterTable(this);
    TLOK->setObjectName(u"TLOK"_s);
    m_lookup = RegisterLookup(TPZBS, TLOK);
    m_series.setLookup([this](const QString &id) { return m_lookup(id); });
    buildMenu();
    buildControls();
    FormCreate();
    fixWindowSize();
}

// Destruction writes the definition too; FormClose's guard keeps the write from repeating after
// closeEvent.
TForm1::~TForm1()
{
    FormClose();
}

// Returns the action so that the caller can connect it.
QAction *TForm1::addAction(QMenu *menu, const QString &name, const QString &text,
                           const QKeySequence &shortcut)
{
    QAction *action = menu->addAction(text);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    return action;
}

void TForm1::buildMenu()
{
    QMenu *file = menuBar()->addMenu(u"&Plik"_s);
    file->setObjectName(u"Plik1"_s);
    connect(addAction(file, u"Otwrz1"_s, u"&Otwórz bazę długofalową"_s, QKeySequence(Qt::CTRL | Qt::Key_O)),
            &QAction::triggered, this, &TForm1::Otwrz1Click);
    connect(addAction(file, u"Nowy1"_s, u"&Nowa baza długofalowa"_s, QKeySequence(Qt::CTRL | Qt::Key_N)),
            &QAction::triggered, this, &TForm1::Nowy1Click);
    // Shares the handler of the rules button.
    connect(addAction(file, u"Regulamin1"_s, u"Regulamin aktulanej klasyfikacji"_s,
                      QKeySequence(Qt::CTRL | Qt::Key_R)),
            &QAction::triggered, this, &TForm1::SpeedButton4Click);
    connect(addAction(file, u"Koniec1"_s, u"&Koniec"_s, QKeySequence(Qt::CTRL | Qt::Key_X)),
            &QAction::triggered, this, &TForm1::Koniec1Click);

    // Printing and the text export were never written; the commands are there and do nothing.
    QMenu *prints = menuBar()->addMenu(u"&Wydruki"_s);
    prints->setObjectName(u"Wydruki1"_s);
    addAction(prints, u"Drukuj1"_s, u"&Drukuj"_s, QKeySequence(Qt::CTRL | Qt::Key_P));
    addAction(prints, u"Ustawieniadrukarki1"_s, u"&Ustawienia drukarki"_s);
    addAction(prints, u"Zapiszwplikutekstowym1"_s, u"Zapisz w pliku tekstowym"_s);

    QMenu *help = menuBar()->addMenu(u"Pomoc"_s);
    help->setObjectName(u"Pomoc1"_s);
    connect(addAction(help, u"oprogramie1"_s, u"...o programie"_s), &QAction::triggered, this,
            &TForm1::oprogramie1Click);
}

// Example: with m_scale 1.5, px(28) is 42 and px(43) is qRound(64.5), which is 65.
int TForm1::px(int designPixels) const
{
    return qRound(designPixels * m_scale);
}

int TForm1::fixedColumnsWidth() const
{
    int width = 0;
    for (const int w : FixedColumnWidths)
        width += px(w);
    return width;
}

int TForm1::rowHeight() const
{
    // Uses the scaled design height, raised when the font needs more. Example: at scale 1 with a
    // font line of 22, the result is 26 rather than 20.
    return std::max(px(RowHeight), fontMetrics().height() + 4);
}

// m_scale must be set first, as px() and rowHeight() depend on it. Example: if the five zeros
// measure 50 pixels, m_scale is (50 + 10) / 43, about 1.395, so a 28-pixel column becomes 39. A
// font measuring 33 or less keeps the scale at 1.
void TForm1::buildControls()
{
    // The column widths were laid out for a small system font; a larger one widens them alike,
    // so that an identifier of five digits still fits its column.
    m_scale =
        std::max(1.0, (fontMetrics().horizontalAdvance(u"00000"_s) + 10) / double(FixedColumnWidths[1]));
    auto *central = new QWidget(this);
    auto *columns = new QHBoxLayout(central);

    // Left: the tournament list with its buttons placed under its lower edge.
    auto *left = new QVBoxLayout;
    auto *tournamentsLabel = new QLabel(u"Lista turniejów"_s, central);
    tournamentsLabel->setObjectName(u"Label1"_s);
    left->addWidget(tournamentsLabel);
    m_tournamentArea = new QWidget(central);
    m_tournamentArea->setObjectName(u"TournamentArea"_s);
    Memo1 = new QTableWidget(m_tournamentArea);
    Memo1->setObjectName(u"Memo1"_s);
    Memo1->setColumnCount(2);
    Memo1->horizontalHeader()->hide();
    Memo1->verticalHeader()->hide();
    // Lowering the minimum section size to 1 keeps it from raising the small row and column sizes
    // set here.
    Memo1->verticalHeader()->setMinimumSectionSize(1);
    Memo1->verticalHeader()->setDefaultSectionSize(rowHeight());
    Memo1->horizontalHeader()->setMinimumSectionSize(1);
    Memo1->setColumnWidth(0, px(NumberColumnWidth));
    Memo1->setColumnWidth(1, px(NameColumnWidth));
    Memo1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Memo1->setSelectionMode(QAbstractItemView::SingleSelection);
    Memo1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A right click shows the actions added to the table, here the description command.
    Memo1->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *describe = new QAction(u"Zmien opis"_s, Memo1);
    describe->setObjectName(u"Zmienopis1"_s);
    Memo1->addAction(describe);
    connect(describe, &QAction::triggered, this, &TForm1::Zmienopis1Click);

    // These buttons sit in no layout; layOutTournamentList places them under the grid.
    SpeedButton3 = speedButton(m_tournamentArea, u"SpeedButton3"_s, u"+"_s, u"Dodaj na końcu"_s);
    SpeedButton2 = speedButton(m_tournamentArea, u"SpeedButton2"_s, u"^+"_s, u"Dodaj przed tym"_s);
    SpeedButton1 = speedButton(m_tournamentArea, u"SpeedButton1"_s, u"-"_s, u"Usuń"_s);
    SpeedButton4 = speedButton(m_tournamentArea, u"SpeedButton4"_s, u"§"_s, u"Regulamin"_s);
    left->addWidget(m_tournamentArea);
    left->addStretch();
    columns->addLayout(left);

    // Right: the commands at the top, then the classification.
    auto *right = new QVBoxLayout;
    auto *commands = new QHBoxLayout;
    commands->addStretch();
    SpeedButton5 = speedButton(central, u"SpeedButton5"_s, u"D"_s, u"Drukuj"_s);
    SpeedButton6 = speedButton(central, u"SpeedButton6"_s, u"T"_s, u"Zapisz w pliku tekstowym"_s);
    SpeedButton7 = speedButton(central, u"SpeedButton7"_s, u"X"_s, u"Koniec"_s);
    commands->addWidget(SpeedButton5);
    commands->addWidget(SpeedButton6);
    commands->addWidget(SpeedButton7);
    right->addLayout(commands);
    auto *playersLabel = new QLabel(u"Lista zawodników"_s, central);
    playersLabel->setObjectName(u"Label2"_s);
    right->addWidget(playersLabel);
    m_classificationArea = new QWidget(central);
    m_classificationArea->setObjectName(u"ClassificationArea"_s);
    Lista = new QTableView(m_classificationArea);
    Lista->setObjectName(u"Lista"_s);
    Lista->setToolTip(u"Dwukrotnie klikając w element sortujemy względem klikniętej kolumny"_s);
    // The model wraps the series' classification and is owned by the window.
    m_model = new ClassificationModel(m_series.classification(), this);
    Lista->setModel(m_model);
    Lista->verticalHeader()->hide();
    Lista->verticalHeader()->setMinimumSectionSize(1);
    Lista->verticalHeader()->setDefaultSectionSize(rowHeight());
    Lista->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Lista->horizontalHeader()->setMinimumSectionSize(1);
    Lista->horizontalHeader()->setDefaultSectionSize(px(PointsColumnWidth));
    Lista->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Single clicks on the title row do nothing; only the double-click connected below sorts.
    Lista->horizontalHeader()->setSectionsClickable(false);
    Lista->horizontalHeader()->setFixedHeight(
        std::max(rowHeight(), Lista->horizontalHeader()->sizeHint().height()));
    Lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Lista->setSelectionMode(QAbstractItemView::SingleSelection);
    Lista->setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    Lista->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // Cell double-clicks sort by the clicked column, subject to ListaClick's column filter.
    connect(Lista, &QTableView::doubleClicked, this, &TForm1::ListaClick);
    // The title row sorts too, as the grid's own title row always did.
    connect(Lista->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this,
            [this](int column) { ListaClick(m_model->index(0, column)); });
    right->addWidget(m_classificationArea);
    right->addStretch();
    columns->addLayout(right);
    setCentralWidget(central);

    connect(SpeedButton1, &QToolButton::clicked, this, &TForm1::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TForm1::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TForm1::SpeedButton3Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &TForm1::SpeedButton4Click);
    connect(SpeedButton7, &QToolButton::clicked, this, &TForm1::SpeedButton7Click);
    // "Drukuj" and "Zapisz w pliku tekstowym" have no action.

    // The areas are as large as the grids can grow, so the window never changes size.
    const int frame = Memo1->frameWidth();
    // The width holds both columns and a scroll bar; the height holds 16 rows, the gap and one row
    // of buttons.
    m_tournamentArea->setFixedSize(2 * frame + px(NumberColumnWidth) + px(NameColumnWidth) +
                                       scrollBarExtent(Memo1),
                                   2 * frame + MaxTournamentRows * rowHeight() + ButtonGap + ButtonSize);
    const int fixedWidth = fixedColumnsWidth();
    const int listFrame = Lista->frameWidth();
    // Room for the fixed columns, five points columns and both scroll bars, under a title row and
    // 15 rows.
    m_classificationArea->setFixedSize(2 * listFrame + fixedWidth + MaxPointsColumns * px(PointsColumnWidth) +
                                           scrollBarExtent(Lista),
                                       2 * listFrame + Lista->horizontalHeader()->height() +
                                           MaxClassificationRows * rowHeight() + scrollBarExtent(Lista));
}

// adjustSize computes the size from the fixed areas and setFixedSize locks it. The window is then
// centred on the primary screen's free area; with no screen it keeps its position.
void TForm1::fixWindowSize()
{
    adjustSize();
    setFixedSize(size());
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// The series is cleared through change() so that both grids lay out empty at start. The aliases
// point at directories read from shared settings. Both tables open inside one try, so a failure
// opening TPZBS skips TLOK; the error is shown and the window stays up.
void TForm1::FormCreate()
{
    change([this] { m_series.ClearSeries(); });
    m_series.setRules(SeriesRules());

    const wirs::SharedSettings settings;
    const wirs::RegisterDirectories directories = wirs::readRegisterDirectories(settings);
    wirs::aliases::registerAlias(wirs::text(wirs::aliases::Federation), directories.federation);
    wirs::aliases::registerAlias(wirs::text(wirs::aliases::Local), directories.local);
    try {
        TPZBS->openAlias(wirs::text(wirs::aliases::Federation));
        TLOK->openAlias(wirs::text(wirs::aliases::Local));
    } catch (const wirs::DatabaseError &e) {
        wirs::Prompter::instance().error(this, e.message());
    }
}

// The selection is read before fn, which may change the entries, and restored afterwards within
// the new row range. Example: with five tournaments and place 4 selected, removing it leaves four
// rows, so row 3 is selected. Lookup errors that fn caused are reported once, after the grids are
// laid out.
template <typename Fn> void TForm1::change(Fn &&fn)
{
    const int selected = selectedPlace();
    m_model->beginChange();
    fn();
    m_model->endChange();
    layOutTournamentList(selected);
    layOutClassification();
    showLookupError();
}

// Maps the current row to an entry place, or -1 for no row or for the blank row of an empty list.
int TForm1::selectedPlace() const
{
    const int row = Memo1->currentRow();
    return row >= 0 && row < m_series.entries().size() ? row : -1;
}

void TForm1::layOutTournamentList(int selectPlace)
{
    const QList<TournamentEntry> &entries = m_series.entries();
    // An empty list still shows one blank row, which is selected like any other.
    const int rows = std::max<int>(1, int(entries.size()));
    // clearContents deletes the old items before the new ones are set.
    Memo1->clearContents();
    Memo1->setRowCount(rows);
    for (int i = 0; i < entries.size(); ++i) {
        for (int c = 0; c < 2; ++c) {
            auto *item = new QTableWidgetItem(c == 0 ? QString::number(i + 1) : entries[i].name);
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            if (c == 0)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            Memo1->setItem(i, c, item);
        }
    }
    // A place of -1 clamps to row 0.
    Memo1->setCurrentCell(std::clamp(selectPlace, 0, rows - 1), 0);

    // Example: 3 entries show 5 rows without a scroll bar; 20 entries show 16 rows with one.
    const int shown = std::clamp(int(entries.size()), MinTournamentRows, MaxTournamentRows);
    const bool scroll = entries.size() > MaxTournamentRows;
    Memo1->setVerticalScrollBarPolicy(scroll ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    const int frame = Memo1->frameWidth();
    Memo1->setGeometry(
        0, 0, 2 * frame + px(NumberColumnWidth) + px(NameColumnWidth) + (scroll ? scrollBarExtent(Memo1) : 0),
        2 * frame + shown * rowHeight());
    // The buttons go below the grid's bottom edge plus the gap, left to right at x 0, 30, 60 and
    // 90.
    const int buttonsTop = Memo1->geometry().bottom() + 1 + ButtonGap;
    int x = 0;
    for (QToolButton *button : {SpeedButton3, SpeedButton2, SpeedButton1, SpeedButton4}) {
        button->move(x, buttonsTop);
        x += ButtonSize + 2;
    }
}

// Sections are resized on each layout, as the number of points columns follows the classification.
// The grid is as wide as the fixed columns plus up to five points columns, and as tall as the
// title row plus up to 15 rows. A scroll bar is added on each side that overflows. Example: eight
// points columns add five columns' width and a horizontal bar.
void TForm1::layOutClassification()
{
    const Classification &c = m_series.classification();
    QHeaderView *header = Lista->horizontalHeader();
    for (int i = 0; i < Classification::FixedColumns; ++i)
        header->resizeSection(i, px(FixedColumnWidths[size_t(i)]));
    for (int i = Classification::FixedColumns; i < c.columnCount(); ++i)
        header->resizeSection(i, px(PointsColumnWidth));

    // An empty classification is still sized for one row.
    const int rows = std::max(1, c.rowCount());
    const bool vertical = rows > MaxClassificationRows;
    const bool horizontal = c.pointsColumnCount() > MaxPointsColumns;
    Lista->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    Lista->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    int width = 2 * Lista->frameWidth() + fixedColumnsWidth();
    width += std::min(c.pointsColumnCount(), MaxPointsColumns) * px(PointsColumnWidth);
    if (vertical)
        width += scrollBarExtent(Lista);
    int height =
        2 * Lista->frameWidth() + header->height() + std::min(rows, MaxClassificationRows) * rowHeight();
    if (horizontal)
        height += scrollBarExtent(Lista);
    Lista->setGeometry(0, 0, width, height);
}

void TForm1::showLookupError()
{
    // takeError hands over the stored error, so each error is shown once.
    const QString error = m_lookup.takeError();
    if (!error.isEmpty())
        wirs::Prompter::instance().error(this, error);
}

// Shows the error itself and returns whether the write succeeded.
bool TForm1::writeDefinition()
{
    QString error;
    if (m_series.WriteSeriesDefinition(&error))
        return true;
    wirs::Prompter::instance().error(this, error);
    return false;
}

void TForm1::openSeries(const QString &path, bool busyCursor)
{
    // The open series' edits since it was read (tournaments, names, rules, order) would be lost
    // with it: it is written first, as closing the window writes it.
    writeDefinition();
    Series::OpenResult result;
    {
        // The block restores the cursor before any error is shown.
        const BusyCursor busy(busyCursor);
        change([&] { result = m_series.ReadSeriesDefinition(path); });
    }
    if (!result.opened) {
        wirs::Prompter::instance().error(this, result.readError);
        return;
    }
    // The title changes only once a series has opened.
    setWindowTitle(path);
    // The series opened, but a write reported an error, which is shown afterwards.
    if (!result.writeError.isEmpty())
        wirs::Prompter::instance().error(this, result.writeError);
}

void TForm1::Otwrz1Click()
{
    const QString path =
        wirs::Prompter::instance().openFileName(this, u"Otwórz bazę długofalową"_s, {}, SeriesFilter);
    if (path.isEmpty())
        return;
    openSeries(withDefaultExtension(path, u"ddf"_s), true);
}

void TForm1::Nowy1Click()
{
    const QString path =
        wirs::Prompter::instance().saveFileName(this, u"Nowa baza długofalowa"_s, {}, SeriesFilter);
    if (path.isEmpty())
        return;
    // Takes the same path as Open, but without the busy cursor.
    openSeries(withDefaultExtension(path, u"ddf"_s), false);
}

void TForm1::Koniec1Click()
{
    close();
}

void TForm1::SpeedButton7Click()
{
    close();
}

void TForm1::SpeedButton1Click()
{
    // Does nothing when no series is open or when no real tournament is selected.
    const int place = selectedPlace();
    if (!m_series.isOpen() || place < 0)
        return;
    change([&] { m_series.RemoveTournament(place); });
}

void TForm1::SpeedButton2Click()
{
    // "Dodaj przed tym" was never given an action.
}

void TForm1::SpeedButton3Click()
{
    if (!m_series.isOpen())
        return;
    QString path = wirs::Prompter::instance().openFileName(this, u"Dodaj na końcu"_s, {}, ResultFilter);
    if (path.isEmpty())
        return;
    path = withDefaultExtension(path, u"pdx"_s);
    Series::AddResult result = Series::AddResult::NotOpen;
    change([&] { result = m_series.AddAtEnd(path); });
    // change() reselects the old row, so an added tournament is selected here as the new last row.
    // Any result other than Added or PathNotStorable shows nothing.
    if (result == Series::AddResult::Added)
        layOutTournamentList(int(m_series.entries().size()) - 1);
    else if (result == Series::AddResult::PathNotStorable)
        wirs::Prompter::instance().warning(
            this, u"Ścieżki pliku %1 nie można zapisać w definicji klasyfikacji: zawiera znaki spoza strony "
                  u"kodowej Windows-1250."_s.arg(path));
}

void TForm1::SpeedButton4Click()
{
    // The rules and the tie-break order are applied only when the dialog is accepted.
    TForm4 form(m_series.entries(), m_series.definition().rules, this);
    if (wirs::Prompter::instance().exec(form) != QDialog::Accepted)
        return;
    m_series.setRules(form.rules());
    m_series.setTieBreakOrder(form.tieBreakOrder());
}

void TForm1::Zmienopis1Click()
{
    const int place = selectedPlace();
    if (m_series.entries().isEmpty() || place < 0)
        return;
    const TournamentEntry &entry = m_series.entries()[place];
    TForm3 form(entry.resultFile, entry.tieBreak, entry.name, this);
    if (wirs::Prompter::instance().exec(form) != QDialog::Accepted)
        return;
    // Renames the selected tournament and keeps it selected after the list is rebuilt.
    m_series.setEntryName(place, form.name());
    layOutTournamentList(place);
}

void TForm1::ListaClick(const QModelIndex &index)
{
    // Only the ID, Zawodnik, Inf and Suma columns sort; double-clicks on any other column do
    // nothing. Header double-clicks arrive here as row 0 of their column.
    const int column = index.column();
    if (column == Classification::ID || column == Classification::Zawodnik || column == Classification::Inf ||
        column == Classification::Suma)
        SortClassification(column);
}

// Sorting is bracketed in the model but skips change(), so the geometry and the list selection
// stay as they are.
void TForm1::SortClassification(int column)
{
    const BusyCursor busy(true);
    m_model->beginChange();
    m_series.SortClassification(column);
    m_model->endChange();
}

void TForm1::oprogramie1Click()
{
    wirs::showAbout(this, wirs::AboutCaptionCyklar, wirs::AboutBox::Closing::AnyInput);
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // The close is always accepted; FormClose writes the definition first.
    FormClose();
    event->accept();
}

void TForm1::FormClose()
{
    // Runs once, whether reached from closeEvent or from the destructor.
    if (m_closed)
        return;
    m_closed = true;
    writeDefinition();
    // The Local alias is deleted only after the Federation alias was deleted.
    if (wirs::aliases::deleteAlias(wirs::text(wirs::aliases::Federation)))
        wirs::aliases::deleteAlias(wirs::text(wirs::aliases::Local));
}

} // namespace cyklar
