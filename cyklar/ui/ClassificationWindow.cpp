/*
 * Main window of the classification program. On the left is the tournament list with its add,
 * insert, remove and rules buttons; on the right are the print, export and close commands above
 * the classification grid. Both sides are backed by a single Series. Every edit of the series runs
 * through change(), which brackets the edit with the model's change notifications, lays both grids
 * out again to fit the room available, and then reports any register lookup error. The definition
 * is written back before another series is read and when the window closes; if that write fails,
 * the director can choose another file, close without saving or stay. Sizes are design pixels
 * scaled by m_scale, which is derived from the font.
 */
#include "ClassificationWindow.h"
#include "Clock.h"

#include "AboutBox.h"
#include "AliasMap.h"
#include "ClassificationPrinting.h"
#include "CommandGuard.h"
#include "PrintSettingsDialog.h"
#include "Prompter.h"
#include "ResizeWatcher.h"
#include "RulesDialog.h"
#include "SharedSettings.h"
#include "TextConstants.h"
#include "ToolIcons.h"
#include "TournamentNamesDialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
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
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

using namespace Qt::StringLiterals;

namespace cyklar {

namespace {

// Design pixels: px() scales them by m_scale before use, and rowHeight() raises the row height
// further when the font is taller.
constexpr int RowHeight = 20;
constexpr int NumberColumnWidth = 28;
constexpr int NameColumnWidth = 160;
constexpr int PointsColumnWidth = 28;
// Design widths of the classification's fixed columns, in column order. Index 1 also sets the
// scale in buildControls. The Lp entry is only the least width, which lpColumnWidth may widen.
constexpr std::array<int, Classification::FixedColumns> FixedColumnWidths{28, 43, 140, 28, 28, 28, 36};
// The window's design size, the least it takes unless its controls need more.
const QSize DesignSize(672, 409);
// What the grids show before they scroll in a window of the least size; a larger window shows
// as much more as it has room for.
constexpr int MinTournamentRows = 5;
// These counts set each area's least size. A larger area shows more, as placeTournamentList and
// layOutClassification work out.
constexpr int MaxTournamentRows = 16;
constexpr int MaxClassificationRows = 15; // under the title row
constexpr int MaxPointsColumns = 5;
// Tool buttons are square; ButtonGap separates the tournament list from the row of buttons under
// it.
constexpr int ButtonSize = 28;
constexpr int ButtonIconSize = 16;
constexpr int ButtonGap = 6;

const QString SeriesExtension = u"ddf"_s;
const QString ResultExtension = u"pdx"_s;
const QString SeriesFilter = u"Definicja punktacji długofalowej Wirsa (*.ddf)"_s;
const QString ResultFilter = u"Dane długofalowe Wirsa (*.pdx)"_s;
const QString ExportCaption = u"Zapisz w pliku tekstowym"_s;

// The file a file dialog stands for: the name as chosen when such a file exists, otherwise the
// name with the dialog's default extension added when it has none.
QString chosenFile(const QString &path, const QString &extension)
{
    // For example, "liga" with no such file becomes "liga.ddf", while "liga.txt" or an existing
    // "liga" stays as given.
    if (QFileInfo::exists(path) || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + u'.' + extension;
}

// Builds a fixed-size icon button whose hint serves as both its tooltip and its accessible name;
// placing it is left to the caller.
QToolButton *toolButton(QWidget *parent, const QString &name, wirs::ToolIcon icon, const QString &hint)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(wirs::toolIcon(icon));
    button->setIconSize(QSize(ButtonIconSize, ButtonIconSize));
    button->setToolTip(hint);
    button->setAccessibleName(hint);
    button->setFixedSize(ButtonSize, ButtonSize);
    return button;
}

// The style's scroll bar thickness, reserved in the size sums below.
int scrollBarExtent(const QWidget *widget)
{
    return widget->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, widget);
}

} // namespace

ClassificationWindow::ClassificationWindow(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(u"Form1"_s);
    setWindowTitle(u"Długofalówka"_s);
    // Both register tables are children of the window. The series reaches them through a lambda
    // that calls m_lookup, so it always uses the lookup the window currently holds.
    m_federation = new wirs::RegisterTable(this);
    m_federation->setObjectName(u"TPZBS"_s);
    m_local = new wirs::RegisterTable(this);
    m_local->setObjectName(u"TLOK"_s);
    m_lookup = RegisterLookup(m_federation, m_local);
    m_series.setLookup([this](const QString &id) { return m_lookup(id); });
    buildMenu();
    buildControls();
    // change() needs the model and the lists made by buildControls, so it comes after them. Here
    // it leaves the series empty and lays out the empty grids.
    change([this] { m_series.clear(); });
    // Default rules are applied before anything is opened; applying rules ranks afresh but never
    // clears the series.
    m_series.setRules(SeriesRules());
    // A register that cannot be opened is reported, and the window is still built.
    openRegisters();
    m_printSettings = wirs::loadPrintSettings(wirs::SharedSettings());
    // The window is sized last, once the controls' minimum size hints are known.
    setInitialSize();
}

ClassificationWindow::~ClassificationWindow()
{
    // Writes the open definition unless closeEvent has already finished; finish runs at most once.
    finish();
}

// Gives the action its object name and shortcut; the empty default key sequence leaves it without
// a shortcut.
QAction *ClassificationWindow::addMenuAction(QMenu *menu, const QString &name, const QString &text,
                                             const QKeySequence &shortcut)
{
    QAction *action = menu->addAction(text);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    return action;
}

void ClassificationWindow::buildMenu()
{
    QMenu *file = menuBar()->addMenu(u"&Plik"_s);
    file->setObjectName(u"Plik1"_s);
    connect(
        addMenuAction(file, u"Otwrz1"_s, u"&Otwórz bazę długofalową"_s, QKeySequence(Qt::CTRL | Qt::Key_O)),
        &QAction::triggered, this, &ClassificationWindow::openSeries);
    connect(addMenuAction(file, u"Nowy1"_s, u"&Nowa baza długofalowa"_s, QKeySequence(Qt::CTRL | Qt::Key_N)),
            &QAction::triggered, this, &ClassificationWindow::newSeries);
    // Ctrl+R opens the same rules dialog as the rules button.
    connect(addMenuAction(file, u"Regulamin1"_s, u"Regulamin aktulanej klasyfikacji"_s,
                          QKeySequence(Qt::CTRL | Qt::Key_R)),
            &QAction::triggered, this, &ClassificationWindow::editRules);
    // "Koniec" closes through close(), so the save prompt in closeEvent still runs.
    connect(addMenuAction(file, u"Koniec1"_s, u"&Koniec"_s, QKeySequence(Qt::CTRL | Qt::Key_X)),
            &QAction::triggered, this, &ClassificationWindow::closeWindow);

    QMenu *prints = menuBar()->addMenu(u"&Wydruki"_s);
    prints->setObjectName(u"Wydruki1"_s);
    connect(addMenuAction(prints, u"Drukuj1"_s, u"&Drukuj"_s, QKeySequence(Qt::CTRL | Qt::Key_P)),
            &QAction::triggered, this, &ClassificationWindow::printClassification);
    connect(addMenuAction(prints, u"Podgladwydruku1"_s, u"Podgląd wydruku"_s), &QAction::triggered, this,
            &ClassificationWindow::previewClassification);
    connect(addMenuAction(prints, u"Ustawieniadrukarki1"_s, u"&Ustawienia drukarki"_s), &QAction::triggered,
            this, &ClassificationWindow::editPrintSettings);
    connect(addMenuAction(prints, u"Zapiszwplikutekstowym1"_s, ExportCaption), &QAction::triggered, this,
            &ClassificationWindow::saveAsText);

    QMenu *help = menuBar()->addMenu(u"Pomoc"_s);
    help->setObjectName(u"Pomoc1"_s);
    connect(addMenuAction(help, u"oprogramie1"_s, u"...o programie"_s), &QAction::triggered, this,
            &ClassificationWindow::showAbout);
}

// Converts design pixels to screen pixels, rounded. For example, with m_scale 1.25, 28 gives 35.
int ClassificationWindow::px(int designPixels) const
{
    return qRound(designPixels * m_scale);
}

// Sums the fixed columns as laid out, with Lp at its current width, so the total follows any
// widening of Lp.
int ClassificationWindow::fixedColumnsWidth() const
{
    int width = lpColumnWidth();
    for (int i = Classification::Lp + 1; i < Classification::FixedColumns; ++i)
        width += px(FixedColumnWidths[size_t(i)]);
    return width;
}

// "Lp" is as narrow as ever until shared places ("118–121") need more room.
int ClassificationWindow::lpColumnWidth() const
{
    const Classification &c = m_series.classification();
    // Only the length in characters is compared here; the widest text is measured below.
    qsizetype longest = 0;
    for (int r = 0; r < c.rowCount(); ++r)
        longest = std::max(longest, c.row(r).place.size());
    const int designed = px(FixedColumnWidths[Classification::Lp]);
    if (longest == 0)
        return designed;
    // The longest place is measured as that many "8" digits plus 10 design pixels. For example,
    // "118–121" has seven characters and is measured as "8888888".
    return std::max(designed, fontMetrics().horizontalAdvance(QString(longest, u'8')) + px(10));
}

int ClassificationWindow::rowHeight() const
{
    // The design row height, or the font height plus 4 when that is taller.
    return std::max(px(RowHeight), fontMetrics().height() + 4);
}

void ClassificationWindow::buildControls()
{
    // The column widths were laid out for a small system font; a larger one widens them alike,
    // so that an identifier of five digits still fits its column.
    m_scale =
        std::max(1.0, (fontMetrics().horizontalAdvance(u"00000"_s) + 10) / double(FixedColumnWidths[1]));
    // For example, when "00000" measures 44 pixels, the scale is (44 + 10) / 43 ≈ 1.26; a smaller
    // font keeps 1.0. The scale must be set before any px() or rowHeight() call below.
    auto *central = new QWidget(this);
    auto *columns = new QHBoxLayout(central);

    // Left: the tournament list with its buttons placed under its lower edge.
    auto *left = new QVBoxLayout;
    auto *tournamentsLabel = new QLabel(u"Lista turniejów"_s, central);
    tournamentsLabel->setObjectName(u"Label1"_s);
    left->addWidget(tournamentsLabel);
    m_tournamentArea = new QWidget(central);
    m_tournamentArea->setObjectName(u"TournamentArea"_s);
    // The list has no layout inside its area: placeTournamentList sets its geometry and moves the
    // buttons under it each time the area is resized.
    m_tournamentList = new QTableWidget(m_tournamentArea);
    m_tournamentList->setObjectName(u"Memo1"_s);
    m_tournamentList->setColumnCount(2);
    m_tournamentList->horizontalHeader()->hide();
    m_tournamentList->verticalHeader()->hide();
    // Minimum section sizes of 1 let the row height and column widths set below go under the
    // style's own minimum.
    m_tournamentList->verticalHeader()->setMinimumSectionSize(1);
    m_tournamentList->verticalHeader()->setDefaultSectionSize(rowHeight());
    m_tournamentList->horizontalHeader()->setMinimumSectionSize(1);
    m_tournamentList->setColumnWidth(0, px(NumberColumnWidth));
    m_tournamentList->setColumnWidth(1, px(NameColumnWidth));
    m_tournamentList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tournamentList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tournamentList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tournamentList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // "Zmien opis" is reached only from the list's context menu; it renames the selected
    // tournament.
    m_tournamentList->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *changeName = new QAction(u"Zmien opis"_s, m_tournamentList);
    changeName->setObjectName(u"Zmienopis1"_s);
    m_tournamentList->addAction(changeName);
    connect(changeName, &QAction::triggered, this, &ClassificationWindow::changeTournamentName);

    m_addAtEndButton =
        toolButton(m_tournamentArea, u"SpeedButton3"_s, wirs::ToolIcon::Add, u"Dodaj na końcu"_s);
    m_insertBeforeButton =
        toolButton(m_tournamentArea, u"SpeedButton2"_s, wirs::ToolIcon::InsertBefore, u"Dodaj przed tym"_s);
    m_removeButton = toolButton(m_tournamentArea, u"SpeedButton1"_s, wirs::ToolIcon::Remove, u"Usuń"_s);
    m_rulesButton = toolButton(m_tournamentArea, u"SpeedButton4"_s, wirs::ToolIcon::Rules, u"Regulamin"_s);
    left->addWidget(m_tournamentArea, 1);
    columns->addLayout(left, 1);

    // Right: the commands at the top, then the classification.
    auto *right = new QVBoxLayout;
    auto *commands = new QHBoxLayout;
    commands->addStretch();
    m_printButton = toolButton(central, u"SpeedButton5"_s, wirs::ToolIcon::Print, u"Drukuj"_s);
    m_saveAsTextButton = toolButton(central, u"SpeedButton6"_s, wirs::ToolIcon::SaveAsText, ExportCaption);
    m_closeButton = toolButton(central, u"SpeedButton7"_s, wirs::ToolIcon::Close, u"Koniec"_s);
    commands->addWidget(m_printButton);
    commands->addWidget(m_saveAsTextButton);
    commands->addWidget(m_closeButton);
    right->addLayout(commands);
    auto *playersLabel = new QLabel(u"Lista zawodników"_s, central);
    playersLabel->setObjectName(u"Label2"_s);
    right->addWidget(playersLabel);
    m_classificationArea = new QWidget(central);
    m_classificationArea->setObjectName(u"ClassificationArea"_s);
    m_classificationView = new QTableView(m_classificationArea);
    m_classificationView->setObjectName(u"Lista"_s);
    m_classificationView->setToolTip(
        u"Dwukrotnie klikając w element sortujemy względem klikniętej kolumny"_s);
    // The model reads the series' classification itself. It is told of each change through
    // beginChange and endChange, as change() and sortClassification do.
    m_model = new ClassificationModel(m_series.classification(), this);
    m_classificationView->setModel(m_model);
    QHeaderView *rowHeader = m_classificationView->verticalHeader();
    rowHeader->hide();
    rowHeader->setMinimumSectionSize(1);
    rowHeader->setDefaultSectionSize(rowHeight());
    rowHeader->setSectionResizeMode(QHeaderView::Fixed);
    QHeaderView *titleRow = m_classificationView->horizontalHeader();
    titleRow->setMinimumSectionSize(1);
    titleRow->setDefaultSectionSize(px(PointsColumnWidth));
    titleRow->setSectionResizeMode(QHeaderView::Fixed);
    // Single clicks on the title row do nothing; only double-clicks sort.
    titleRow->setSectionsClickable(false);
    // The title row is kept at least one row high.
    titleRow->setFixedHeight(std::max(rowHeight(), titleRow->sizeHint().height()));
    m_classificationView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_classificationView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_classificationView->setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    m_classificationView->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // Double-clicking any cell sorts by that cell's column; the row does not matter.
    connect(m_classificationView, &QTableView::doubleClicked, this,
            &ClassificationWindow::sortByClickedColumn);
    // The title row sorts too, as the grid's own title row always did.
    connect(titleRow, &QHeaderView::sectionDoubleClicked, this,
            [this](int column) { sortByClickedColumn(m_model->index(0, column)); });
    right->addWidget(m_classificationArea, 1);
    columns->addLayout(right, 3);
    setCentralWidget(central);

    connect(m_removeButton, &QToolButton::clicked, this, &ClassificationWindow::removeTournament);
    connect(m_addAtEndButton, &QToolButton::clicked, this, &ClassificationWindow::addTournamentAtEnd);
    connect(m_rulesButton, &QToolButton::clicked, this, &ClassificationWindow::editRules);
    connect(m_closeButton, &QToolButton::clicked, this, &ClassificationWindow::closeWindow);
    connect(m_insertBeforeButton, &QToolButton::clicked, this, &ClassificationWindow::insertTournamentBefore);
    connect(m_printButton, &QToolButton::clicked, this, &ClassificationWindow::printClassification);
    connect(m_saveAsTextButton, &QToolButton::clicked, this, &ClassificationWindow::saveAsText);

    // The areas are at least as large as the grids grow in a window of the least size; a larger
    // window gives them its room, and the grids follow.
    const int frame = m_tournamentList->frameWidth();
    // For example, at scale 1 with a 20-pixel row, the least height is 16 × 20 + 6 + 28 plus the
    // two frames. The least width holds both list columns and a scroll bar.
    m_tournamentArea->setMinimumSize(2 * frame + px(NumberColumnWidth) + px(NameColumnWidth) +
                                         scrollBarExtent(m_tournamentList),
                                     2 * frame + MaxTournamentRows * rowHeight() + ButtonGap + ButtonSize);
    const int listFrame = m_classificationView->frameWidth();
    // Room for the fixed columns, MaxPointsColumns points columns, the title row,
    // MaxClassificationRows rows and a scroll bar each way.
    m_classificationArea->setMinimumSize(
        2 * listFrame + fixedColumnsWidth() + MaxPointsColumns * px(PointsColumnWidth) +
            scrollBarExtent(m_classificationView),
        2 * listFrame + titleRow->height() + MaxClassificationRows * rowHeight() +
            scrollBarExtent(m_classificationView));
    // The grids are placed again whenever their areas change size, not only after an edit of the
    // series.
    wirs::ResizeWatcher::watch(m_tournamentArea, [this] { placeTournamentList(); });
    wirs::ResizeWatcher::watch(m_classificationArea, [this] { layOutClassification(); });
}

void ClassificationWindow::setInitialSize()
{
    // The window is never smaller than the design size or than its layout needs. It opens at that
    // least size, centred on the primary screen.
    setMinimumSize(DesignSize.expandedTo(minimumSizeHint()));
    resize(minimumSize());
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void ClassificationWindow::openRegisters()
{
    const wirs::SharedSettings settings;
    // The register folders from the shared settings are registered under their aliases before
    // either table opens by alias.
    const wirs::RegisterDirectories directories = wirs::readRegisterDirectories(settings);
    wirs::aliases::registerAlias(wirs::text(wirs::aliases::Federation), directories.federation);
    wirs::aliases::registerAlias(wirs::text(wirs::aliases::Local), directories.local);
    // Both are tried, whatever the first did, and every one that failed is named in one message.
    QStringList failures;
    for (const auto &[table, alias] : {std::pair{m_federation, wirs::text(wirs::aliases::Federation)},
                                       std::pair{m_local, wirs::text(wirs::aliases::Local)}}) {
        try {
            // openAlias reports failure by throwing; each message is collected so that the other
            // table is still tried.
            table->openAlias(alias);
        } catch (const wirs::DatabaseError &e) {
            failures << e.userText();
        }
    }
    if (!failures.isEmpty())
        wirs::Prompter::instance().error(this, failures.join(u'\n'));
}

template <typename Fn> void ClassificationWindow::change(Fn &&fn)
{
    // The selected place is read before the edit so that the list can select it again afterwards;
    // layOutTournamentList clamps it if the list has shrunk.
    const int selected = selectedPlace();
    // The edit runs between the model's beginChange and endChange, so the views are told of it as
    // one change.
    m_model->beginChange();
    fn();
    m_model->endChange();
    layOutTournamentList(selected);
    layOutClassification();
    // Any lookup error met during the edit is shown once, after both grids are laid out.
    showLookupError();
}

int ClassificationWindow::selectedPlace() const
{
    const int row = m_tournamentList->currentRow();
    // The result is -1 when nothing is selected, or when the selected row is the blank row of an
    // empty list.
    return row >= 0 && row < m_series.entries().size() ? row : -1;
}

void ClassificationWindow::layOutTournamentList(int selectPlace)
{
    const QList<TournamentEntry> &entries = m_series.entries();
    // An empty list still shows one blank row, which is selected like any other.
    const int rows = std::max<int>(1, int(entries.size()));
    // The old items are cleared first, then the row count grows or shrinks to fit the new list.
    m_tournamentList->clearContents();
    m_tournamentList->setRowCount(rows);
    for (int i = 0; i < entries.size(); ++i) {
        for (int c = 0; c < 2; ++c) {
            auto *item = new QTableWidgetItem(c == 0 ? QString::number(i + 1) : entries[i].name);
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            if (c == 0)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // A tournament whose file is not there stays listed, greyed, its file named.
            if (entries[i].missing) {
                item->setForeground(palette().brush(QPalette::Disabled, QPalette::Text));
                item->setToolTip(u"Brak pliku wyników: %1"_s.arg(entries[i].resultFile));
            }
            m_tournamentList->setItem(i, c, item);
        }
    }
    // For example, place 5 after the list has shrunk to 3 rows selects the last row, and -1
    // selects the first.
    m_tournamentList->setCurrentCell(std::clamp(selectPlace, 0, rows - 1), 0);
    placeTournamentList();
}

void ClassificationWindow::placeTournamentList()
{
    const int entries = int(m_series.entries().size());
    const int frame = m_tournamentList->frameWidth();
    const int scrollBar = scrollBarExtent(m_tournamentList);
    // Rows and names as long as the area has room for: the buttons under the list and a
    // scroll bar beside it keep theirs.
    const int fittingRows = (m_tournamentArea->height() - 2 * frame - ButtonGap - ButtonSize) / rowHeight();
    // At least MaxTournamentRows rows, and more when the area fits more; an area with room for 20
    // rows gives 20.
    const int maxRows = std::max(MaxTournamentRows, fittingRows);
    const int nameWidth = std::max(px(NameColumnWidth),
                                   m_tournamentArea->width() - 2 * frame - px(NumberColumnWidth) - scrollBar);
    m_tournamentList->setColumnWidth(1, nameWidth);

    // For example, 2 entries still show 5 rows, while 30 entries with room for 16 show 16 rows and
    // an always-on scroll bar.
    const int shown = std::clamp(entries, MinTournamentRows, maxRows);
    const bool scroll = entries > maxRows;
    m_tournamentList->setVerticalScrollBarPolicy(scroll ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    m_tournamentList->setGeometry(0, 0,
                                  2 * frame + px(NumberColumnWidth) + nameWidth + (scroll ? scrollBar : 0),
                                  2 * frame + shown * rowHeight());
    // The buttons sit ButtonGap below the list's bottom edge, left to right, 2 pixels apart.
    const int buttonsTop = m_tournamentList->geometry().bottom() + 1 + ButtonGap;
    int x = 0;
    for (QToolButton *button : {m_addAtEndButton, m_insertBeforeButton, m_removeButton, m_rulesButton}) {
        button->move(x, buttonsTop);
        x += ButtonSize + 2;
    }
}

void ClassificationWindow::layOutClassification()
{
    const Classification &c = m_series.classification();
    QHeaderView *header = m_classificationView->horizontalHeader();
    // The Lp width depends on the current places, so it is worked out again on every layout.
    header->resizeSection(Classification::Lp, lpColumnWidth());
    for (int i = Classification::Lp + 1; i < Classification::FixedColumns; ++i)
        header->resizeSection(i, px(FixedColumnWidths[size_t(i)]));
    for (int i = Classification::FixedColumns; i < c.columnCount(); ++i)
        header->resizeSection(i, px(PointsColumnWidth));

    // As many rows and points columns as the area has room for, and a scroll bar beyond.
    const int frame = m_classificationView->frameWidth();
    const int scrollBar = scrollBarExtent(m_classificationView);
    // Neither limit drops below the least-size counts, so a window at its least size shows 15 rows
    // and 5 points columns before scrolling.
    const int maxRows =
        std::max(MaxClassificationRows,
                 (m_classificationArea->height() - 2 * frame - header->height() - scrollBar) / rowHeight());
    const int maxPointsColumns = std::max(
        MaxPointsColumns, (m_classificationArea->width() - 2 * frame - fixedColumnsWidth() - scrollBar) /
                              px(PointsColumnWidth));
    // An empty classification is sized as one row, so the grid keeps at least one row under its
    // title.
    const int rows = std::max(1, c.rowCount());
    const bool vertical = rows > maxRows;
    const bool horizontal = c.pointsColumnCount() > maxPointsColumns;
    m_classificationView->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn
                                                              : Qt::ScrollBarAlwaysOff);
    m_classificationView->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn
                                                                  : Qt::ScrollBarAlwaysOff);
    // The width is the frames, the fixed columns and the visible points columns, plus a scroll bar
    // when rows overflow; the height is built the same way. For example, 8 points columns with
    // room for 5 show 5 columns and a horizontal scroll bar.
    int width = 2 * frame + fixedColumnsWidth();
    width += std::min(c.pointsColumnCount(), maxPointsColumns) * px(PointsColumnWidth);
    if (vertical)
        width += scrollBar;
    int height = 2 * frame + header->height() + std::min(rows, maxRows) * rowHeight();
    if (horizontal)
        height += scrollBar;
    m_classificationView->setGeometry(0, 0, width, height);
}

void ClassificationWindow::showLookupError()
{
    // Nothing is shown when the lookup reports no error.
    const QString error = m_lookup.takeError();
    if (!error.isEmpty())
        wirs::Prompter::instance().error(this, error);
}

// Returns false after the error has been shown. It also returns true while no series is open,
// because the write then does nothing.
bool ClassificationWindow::writeDefinition()
{
    QString error;
    if (m_series.writeDefinition(&error))
        return true;
    wirs::Prompter::instance().error(this, error);
    return false;
}

void ClassificationWindow::readSeries(const QString &path, bool busyCursor)
{
    // The open series' edits since it was read (tournaments, names, rules, order) would be lost
    // with it: it is written first, as closing the window writes it.
    writeDefinition();
    Series::OpenResult result;
    {
        // The busy cursor lasts only for the open itself, not for the messages after it.
        const wirs::WaitCursor busy(busyCursor);
        // The open runs inside change(), so the list and grid are rebuilt from the new series in
        // one step.
        change([&] { result = m_series.open(path); });
    }
    // The open changes nothing when the file exists but cannot be read, so the previous series
    // stays shown.
    if (!result.opened) {
        wirs::Prompter::instance().error(this, result.readError);
        return;
    }
    // The window title shows the series' path once it is open.
    setWindowTitle(path);
    if (!result.missingFiles.isEmpty())
        wirs::Prompter::instance().warning(
            this, u"Nie znaleziono plików wyników tych turniejów (zostają w serii, bez punktów, do czasu, "
                  u"gdy ich pliki znów będą na miejscu):\n"_s +
                      result.missingFiles.join(u'\n'));
    // A failed write-back leaves the series open; it is only reported.
    if (!result.writeError.isEmpty())
        wirs::Prompter::instance().error(this, result.writeError);
    // Notices about the result files come last, after any warning about missing files.
    showNotices();
}

// What the result files held beyond what counts, in one notice.
void ClassificationWindow::showNotices()
{
    // Unknown identifiers are asked for only when both registers are open.
    const QStringList notices = m_series.takeNotices(m_federation->isOpen() && m_local->isOpen());
    if (!notices.isEmpty())
        wirs::Prompter::instance().information(this, u"Uwagi do plików wyników:\n"_s + notices.join(u'\n'));
}

void ClassificationWindow::openSeries()
{
    const QString chosen = wirs::Prompter::instance().openFileName(this, u"Otwórz bazę długofalową"_s,
                                                                   dialogFolder(), SeriesFilter);
    if (chosen.isEmpty())
        return;
    // Opening never creates: a series that is not there is not opened (the dialog of the
    // platform lets nobody choose one anyway).
    const QString path = chosenFile(chosen, SeriesExtension);
    // A typed name whose file does not exist is dropped without a message.
    if (!QFileInfo::exists(path))
        return;
    readSeries(path, true);
}

void ClassificationWindow::newSeries()
{
    // An existing file is opened, not replaced, so the dialog has nothing to ask about it.
    const QString chosen = wirs::Prompter::instance().saveFileName(
        this, u"Nowa baza długofalowa"_s, dialogFolder(), SeriesFilter, wirs::ExistingFile::Accept);
    if (chosen.isEmpty())
        return;
    // A name without an extension gets ".ddf". A file that is not there opens as an empty series,
    // and its definition is written at once. No busy cursor is shown.
    readSeries(chosenFile(chosen, SeriesExtension), false);
}

void ClassificationWindow::closeWindow()
{
    close();
}

void ClassificationWindow::removeTournament()
{
    const int place = selectedPlace();
    // There is nothing to remove without an open series, or while only the blank row of an empty
    // list is selected.
    if (!m_series.isOpen() || place < 0)
        return;
    change([&] { m_series.removeTournament(place); });
}

void ClassificationWindow::addTournament(int place, const QString &caption)
{
    // No file dialog is shown while no series is open.
    if (!m_series.isOpen())
        return;
    const QString chosen =
        wirs::Prompter::instance().openFileName(this, caption, dialogFolder(), ResultFilter);
    if (chosen.isEmpty())
        return;
    const QString path = chosenFile(chosen, ResultExtension);
    Series::AddResult result = Series::AddResult::NotOpen;
    // Both commands go through insertBefore; a place equal to the entry count is past the list, so
    // the tournament is added at the end.
    change([&] { result = m_series.insertBefore(place, path); });
    const QString shown = QDir::toNativeSeparators(path);
    switch (result) {
    case Series::AddResult::Added:
        // Selects the new tournament. For a place past the end, the min picks the last entry,
        // which is the one just added.
        layOutTournamentList(std::min(place, int(m_series.entries().size()) - 1));
        // Notices about the new result file are shown only when the tournament was added.
        showNotices();
        break;
    case Series::AddResult::PathNotStorable:
        wirs::Prompter::instance().warning(
            this, u"Ścieżki pliku %1 nie można zapisać w definicji klasyfikacji: zawiera znaki spoza strony "
                  u"kodowej Windows-1250."_s.arg(shown));
        break;
    case Series::AddResult::Unreadable:
        wirs::Prompter::instance().warning(this, u"Nie można odczytać pliku wyników %1."_s.arg(shown));
        break;
    case Series::AddResult::NoDescription:
        wirs::Prompter::instance().warning(
            this,
            u"Plik %1 nie jest plikiem wyników turnieju: jego pierwszy wiersz nie opisuje turnieju."_s.arg(
                shown));
        break;
    // NotOpen, which is also the value before the call, shows nothing.
    case Series::AddResult::NotOpen:
        break;
    }
}

void ClassificationWindow::addTournamentAtEnd()
{
    // Using the entry count as the place means past the list, which is the end.
    addTournament(int(m_series.entries().size()), u"Dodaj na końcu"_s);
}

void ClassificationWindow::insertTournamentBefore()
{
    // An empty list has nothing to stand before: the tournament becomes the first.
    addTournament(std::max(selectedPlace(), 0), u"Dodaj przed tym"_s);
}

wirs::PrintDocument ClassificationWindow::printout(QDate today) const
{
    // The document is built afresh for each print, from the classification and definition as they
    // are now.
    return classificationDocument(m_series.classification(), m_series.definition(), today);
}

void ClassificationWindow::printClassification()
{
    if (!m_series.isOpen())
        return;
    // One date serves both the document and the print, so they show the same day.
    const QDate today = wirs::today();
    wirs::printDocument(this, wirs::PrintRoute::Dialog, m_printSettings, printout(today), today);
}

void ClassificationWindow::previewClassification()
{
    if (!m_series.isOpen())
        return;
    const QDate today = wirs::today();
    wirs::printDocument(this, wirs::PrintRoute::Preview, m_printSettings, printout(today), today);
}

void ClassificationWindow::editPrintSettings()
{
    // The same settings as Startel's, so both programs print alike; Cyklar has no option of its own.
    wirs::editPrintSettings(this, m_printSettings, QString(), nullptr);
}

void ClassificationWindow::saveAsText()
{
    if (!m_series.isOpen())
        return;
    const QString seriesPath = m_series.definition().path;
    // The dialog opens on the text file, the command's name; the type chosen in it decides the
    // format, whatever the name typed says.
    QString filter = exportFilter(ExportFormat::Text);
    // filter starts on the text format and comes back holding the filter chosen, which decides the
    // format.
    const QString chosen = wirs::Prompter::instance().saveFileName(
        this, ExportCaption, suggestedExportPath(seriesPath, ExportFormat::Text), exportFilters(),
        wirs::ExistingFile::AskToReplace, &filter);
    if (chosen.isEmpty())
        return;
    const ExportFormat format = exportFormatOfFilter(filter);
    // When exportPath gives a name other than the one chosen, the dialog never asked about it, so
    // the replace question is asked here.
    const QString path = exportPath(chosen, format);
    // The dialog asked about replacing the name typed, not the one with the extension added.
    if (path != chosen && QFileInfo::exists(path) &&
        !wirs::Prompter::instance().askYesNo(
            this, u"Plik %1 już istnieje. Czy go zastąpić?"_s.arg(QDir::toNativeSeparators(path)),
            ExportCaption))
        return;
    QString error;
    QString unmappable;
    // unmappable gathers the characters Windows-1250 lacks; they were written as "?", and the
    // warning below names them.
    if (!saveClassificationExport(path, format, m_series.classification(), seriesTitle(seriesPath),
                                  m_series.entries(), totalsDescription(m_series.definition()), &error,
                                  &unmappable)) {
        wirs::Prompter::instance().error(this, error);
        return;
    }
    if (!unmappable.isEmpty())
        wirs::Prompter::instance().warning(
            this, u"Znaków %1 nie ma w stronie kodowej Windows-1250; w pliku %2 zapisano za nie \"?\"."_s.arg(
                      unmappable, QDir::toNativeSeparators(path)));
}

void ClassificationWindow::openSeriesFile(const QString &path)
{
    if (path.isEmpty())
        return;
    // A bare name gets ".ddf" and is made absolute before reading, so a relative argument resolves
    // against the working directory.
    readSeries(QFileInfo(chosenFile(path, SeriesExtension)).absoluteFilePath(), true);
}

void ClassificationWindow::openFromCommandLine(const QStringList &arguments)
{
    // Only the first argument after the program name is used; an empty one opens nothing.
    m_commandLineSeries = arguments.value(1);
    // A window already on screen has had its showEvent, so the open is queued here instead.
    if (isVisible())
        QTimer::singleShot(0, this, &ClassificationWindow::openCommandLineSeries);
}

void ClassificationWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Messages of the opening (a register, a file that cannot be read) need the window on screen,
    // not the splash in front of it.
    if (!m_commandLineSeries.isEmpty())
        QTimer::singleShot(0, this, &ClassificationWindow::openCommandLineSeries);
}

void ClassificationWindow::openCommandLineSeries()
{
    // The path is taken and cleared, so a second queued call or a later showEvent opens nothing.
    const QString path = std::exchange(m_commandLineSeries, QString());
    openSeriesFile(path);
}

void ClassificationWindow::editRules()
{
    // The dialog works on copies; the series changes only when the dialog is accepted.
    RulesDialog dialog(m_series.entries(), m_series.definition().rules, this);
    if (wirs::Prompter::instance().exec(dialog) != QDialog::Accepted)
        return;
    // The rules and the tie-break order are applied in one change, so the grids are laid out once.
    change([&] {
        m_series.setRules(dialog.rules());
        m_series.setTieBreakOrder(dialog.tieBreakOrder());
    });
}

void ClassificationWindow::changeTournamentName()
{
    const int place = selectedPlace();
    if (m_series.entries().isEmpty() || place < 0)
        return;
    const TournamentEntry &entry = m_series.entries()[place];
    TournamentNamesDialog dialog(entry.resultFile, entry.tieBreak, entry.name, this);
    if (wirs::Prompter::instance().exec(dialog) != QDialog::Accepted)
        return;
    // The name is set outside change(), so only the tournament list is laid out again.
    m_series.setEntryName(place, dialog.name());
    layOutTournamentList(place);
}

void ClassificationWindow::sortByClickedColumn(const QModelIndex &index)
{
    const int column = index.column();
    // Only the ID, Zawodnik, Inf and Suma columns sort; double-clicks elsewhere do nothing.
    if (column == Classification::ID || column == Classification::Zawodnik || column == Classification::Inf ||
        column == Classification::Suma)
        sortClassification(column);
}

void ClassificationWindow::sortClassification(int column)
{
    // The sort is bracketed by the model's change calls, as in change(), but the tournament list
    // is left as it is.
    const wirs::WaitCursor busy(true);
    m_model->beginChange();
    m_series.sortClassification(column);
    m_model->endChange();
    layOutClassification();
}

void ClassificationWindow::showAbout()
{
    wirs::showAbout(this, wirs::AboutCaptionCyklar, wirs::AboutBox::Closing::AnyInput);
}

// The folder the file dialogs open in: the open series', where its result files usually are.
QString ClassificationWindow::dialogFolder() const
{
    // Empty while no series is open, which leaves the choice of folder to the dialog.
    return m_series.isOpen() ? QFileInfo(m_series.definition().path).absolutePath() : QString();
}

void ClassificationWindow::closeEvent(QCloseEvent *event)
{
    // Once finish has run, the window closes without asking again; a refused save keeps it open.
    if (!m_finished && !saveBeforeClosing()) {
        event->ignore();
        return;
    }
    // finish(true) skips the write: either saveBeforeClosing has written already, or the director
    // chose to close without saving.
    finish(true);
    event->accept();
}

// The session's changes live only in the definition: one that cannot be written is not lost
// without the director's word. True to close.
bool ClassificationWindow::saveBeforeClosing()
{
    wirs::Prompter &prompter = wirs::Prompter::instance();
    QString error;
    // The write is retried until it succeeds or the director stops. Yes asks for another file and
    // loops to write there, and a cancelled file dialog loops back to the same question. No closes
    // without saving; Cancel keeps the window open.
    while (!m_series.writeDefinition(&error)) {
        switch (prompter.message(this, wirs::PromptIcon::Warning, QString(),
                                 error + u"\nZapisać definicję serii w innym pliku? (Nie – zamknij bez "
                                         u"zapisywania, Anuluj – wróć do programu)"_s,
                                 wirs::PromptButtons::YesNoCancel)) {
        case wirs::PromptButton::Yes: {
            const QString chosen =
                prompter.saveFileName(this, u"Zapisz definicję serii"_s, QString(), SeriesFilter);
            if (!chosen.isEmpty()) {
                // The series now points at the new file, and the next pass of the loop writes it
                // there.
                m_series.moveDefinition(chosenFile(chosen, SeriesExtension));
                setWindowTitle(m_series.definition().path);
            }
            break;
        }
        case wirs::PromptButton::No:
            return true;
        default:
            return false;
        }
    }
    return true;
}

// The end of the program's work: the open series is saved and the registers' aliases go.
void ClassificationWindow::finish(bool written)
{
    if (m_finished)
        return;
    // Marked first, so that the destructor does nothing more after closeEvent.
    m_finished = true;
    if (!written)
        writeDefinition();
    // The local alias is deleted only when deleting the federation alias succeeded.
    if (wirs::aliases::deleteAlias(wirs::text(wirs::aliases::Federation)))
        wirs::aliases::deleteAlias(wirs::text(wirs::aliases::Local));
}

} // namespace cyklar
