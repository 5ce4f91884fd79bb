#include "StartListWindow.h"
#include "Clock.h"
#include "CommandGuard.h"

#include "AboutBox.h"
#include "AliasMap.h"
#include "ColumnFit.h"
#include "Cp1250Validator.h"
#include "FileLookup.h"
#include "FileVersion.h"
#include "FinancesDialog.h"
#include "IdentifierConflictDialog.h"
#include "LocalPlayers.h"
#include "NameCase.h"
#include "PlayerDialog.h"
#include "PrintSettingsDialog.h"
#include "ProgramFiles.h"
#include "Prompter.h"
#include "Reconciliation.h"
#include "RegisterGrid.h"
#include "ResizeWatcher.h"
#include "StartListModel.h"
#include "StartListPrinting.h"
#include "StartListWriter.h"
#include "TextConstants.h"
#include "ToolIcons.h"
#include "TournamentHeaderDialog.h"
#include "TournamentPaths.h"
#include "TournamentReader.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtMath>

#include <numeric>

using namespace Qt::StringLiterals;

namespace startel {

namespace {

const QSize DesignWindowSize(799, 570);

// The start-list grid at its design font: rows of 18 pixels and a grid line, a frame of 2
// pixels, and never less than 441 pixels high once the list has more rows than that holds.
constexpr int GridRowHeight = 18;
constexpr int GridLineWidth = 1;
constexpr int GridFrameWidth = 2;
constexpr int GridMaximumHeight = 441;
constexpr int GridTextPixels = 13;
constexpr int WideIdColumn = 64;
constexpr int NarrowIdColumn = 45;
constexpr int RowsForNarrowIdColumn = 24;

// A column of the start-list grid is as wide as the longest text it must show whole in the
// grid's font, and never narrower than its design width. Numbers are measured with every digit
// as wide as the font's widest; names and codes in characters as the register grids count
// them, the codes also as each code of their list stands. The names and the club share what a
// wider window gives, in proportion to their register fields; a longer name is cut, and its
// whole text shows when the mouse rests on it.
struct StartListColumn {
    int leastWidth;
    const char16_t *longestNumber; // or null: a text of `characters`
    int characters;
    bool grows;
};
constexpr std::array<StartListColumn, ColumnCount> StartListColumns{{
    {35, u"000", 0, false},               // NR: start numbers up to 999
    {84, nullptr, 9, true},               // Imię
    {107, nullptr, 12, true},             // Nazwisko
    {35, u"00.0", 0, false},              // WK: "18.0"
    {35, nullptr, 2, false},              // Okr, and every district code of the lists
    {35, nullptr, 2, false},              // Info, and every info code of the lists
    {35, nullptr, 3, true},               // Klub
    {NarrowIdColumn, u"00000", 0, false}, // ID
}};

const QString WindowCaption = u"Lista startowa"_s;
const QString OpenDialogTitle = u"Otwórz informację o turnieju"_s;
const QString OpenDialogFilter =
    u"Turnieje Wirsa (*.inf *.ind *.tin);;Turniej par, stary Wirs (*.inf);;"
    "Turniej indywidualny, stary Wirs (*.ind);;Turniej teamów, stary Wirs (*.tin)"_s;
const QString UnsavedQuestion = u"Dane nie są zapisane. Zapisać?"_s;
const QString StillUnsavedQuestion = u"Dane dalej nie są zapisane. Kończymy mimo wszystko?"_s;
const QString NotSavedWarning = u"UWAGA! Dane nie są zapisane!."_s;
const QString NoSuchTeam = u"Takiego teamu nie ma!"_s;

// The grids' grounds: pale while the grid waits, light yellow while it has the focus.
const QString StartListGridStyle =
    u"QTableView { background: rgb(243, 238, 223); } QTableView:focus { background: rgb(255, 255, 203); }"_s;
const QString RegisterGridStyle =
    u"QTableView { background: rgb(243, 251, 233); } QTableView:focus { background: rgb(255, 255, 203); }"_s;
const QString FocusedEditStyle = u"QLineEdit:focus { background: rgb(255, 255, 203); }"_s;

// Display widths of the register grids' columns, in characters; the fields after them are as
// wide as the characters they hold.
constexpr std::array<int, 7> RegisterColumnChars{5, 10, 13, 3, 3, 2, 5};

// The height of a start-list grid whose rows (its caption row among them) are `rowHeight`
// high: every row, up to the height of the design's full grid.
int gridHeight(int rows, int rowHeight, int frameWidth)
{
    return std::min(rows * rowHeight + 2 * frameWidth, GridMaximumHeight);
}

// What a cell of a grid needs beside its text: the style's text margin on either side and the
// grid line.
int cellPadding(const QTableView *grid)
{
    const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    return 2 * margin + GridLineWidth;
}

// The least width of each column of the start-list grid in the grid's font, the identifier's
// column at its narrow width.
QList<int> leastColumnWidths(const QTableView *grid, const wirs::CodeLists &lists)
{
    const QFontMetricsF metrics(grid->font());
    qreal digit = 0;
    for (char16_t d = u'0'; d <= u'9'; ++d)
        digit = std::max(digit, metrics.horizontalAdvance(QChar(d)));
    const qreal character = std::max<qreal>(metrics.averageCharWidth(), digit);
    QList<int> widths;
    for (int c = 0; c < ColumnCount; ++c) {
        const StartListColumn &column = StartListColumns[size_t(c)];
        qreal text = column.characters * character;
        if (column.longestNumber) {
            for (const QChar ch : QStringView(column.longestNumber))
                text += ch.isDigit() ? digit : metrics.horizontalAdvance(ch);
        }
        const QStringList codes = c == Okr ? lists.districts : c == Info ? lists.info : QStringList();
        for (const QString &code : codes)
            text = std::max(text, metrics.horizontalAdvance(code));
        widths << std::max({column.leastWidth, qCeil(text) + cellPadding(grid), wirs::captionWidth(grid, c)});
    }
    return widths;
}

// The register grids' columns in characters of their font; the first name, the surname and the
// club share a wider grid in proportion to their fields.
void fitRegisterColumns(wirs::RegisterGrid *grid)
{
    const wirs::RegisterModel *model = grid->registerModel();
    if (!model)
        return;
    QList<int> widths;
    QList<int> weights;
    for (int c = 0; c < model->columnCount(); ++c) {
        const int field = model->fieldAt(c);
        widths << grid->widthForCharacters(field < int(RegisterColumnChars.size())
                                               ? RegisterColumnChars[size_t(field)]
                                               : wirs::fieldDef(field).width);
        const bool grows = field == int(wirs::Field::IMIE) || field == int(wirs::Field::NAZWISKO) ||
                           field == int(wirs::Field::KLUB);
        weights << (grows ? wirs::fieldDef(field).width : 0);
    }
    wirs::fitColumns(grid, widths, weights);
}

QToolButton *toolButton(QWidget *parent, const QString &name, const QIcon &icon, const QString &hint)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(icon);
    button->setIconSize(QSize(24, 24));
    button->setToolTip(hint);
    button->setAutoRaise(true);
    return button;
}

} // namespace

StartListWindow::StartListWindow(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(u"Form1"_s);
    setWindowTitle(WindowCaption);
    // The design's size, which is also the least (see updateGridGeometry); a larger window
    // gives the grids more room.
    resize(DesignWindowSize);
    setMinimumSize(DesignWindowSize);
    m_federation = new wirs::RegisterTable(this);
    m_federation->setObjectName(u"Table1"_s);
    m_local = new wirs::RegisterTable(this);
    m_local->setObjectName(u"Table2"_s);
    // Both registers are ordered by surname whenever they open.
    for (wirs::RegisterTable *table : {m_federation, m_local})
        connect(table, &wirs::RegisterTable::opened, this, [table] { table->selectIndex(u"NA"_s); });
    m_typeAhead = std::make_unique<TypeAhead>(*m_federation, *m_local);
    buildControls();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    readSettingsAndOpenRegisters();
    m_localCounter = initialLocalCounter(*m_local);
    m_headerDialog = new wirs::TournamentHeaderDialog(this);
    m_financesDialog = new FinancesDialog(this);

    connect(&m_editor, &StartListEditor::modifiedChanged, this, &StartListWindow::updateSaveCommands);
    connect(&m_editor, &StartListEditor::currentRowChanged, this, &StartListWindow::selectGridRow);
    connect(&m_editor, &StartListEditor::rowsChanged, this, [this] {
        updateGridGeometry();
        selectGridRow(m_editor.currentRow());
    });
    connect(&m_editor, &StartListEditor::shownTeamChanged, this, [this] { showShownTeam(); });
    closeTournament();
}

StartListWindow::~StartListWindow()
{
    releaseAliases();
    // The controls go before the editor they show and before this class is gone: a control
    // that loses the focus as it goes must not reach a half-destroyed window.
    m_editor.disconnect(this);
    delete takeCentralWidget();
    delete m_model;
}

// Controls ----------------------------------------------------------------------------------

void StartListWindow::buildControls()
{
    buildMenus();
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    auto *top = new QHBoxLayout;
    buildToolBar(central, top);
    layout->addLayout(top);

    // A larger window gives its room to the grids: the start list grows down as far as it has
    // rows (the team navigator stays right under it) and shares the width with the registers.
    auto *body = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    buildStartListGrid(central);
    left->addWidget(m_startListGrid, 1);
    auto *teamRow = new QHBoxLayout;
    buildTeamNavigator(central, teamRow);
    left->addLayout(teamRow);
    left->addStretch();
    body->addLayout(left, 1);

    auto *registers = new QSplitter(Qt::Vertical, central);
    buildRegisterGrids(registers);
    body->addWidget(registers, 1);
    layout->addLayout(body, 1);
    setCentralWidget(central);
}

void StartListWindow::buildToolBar(QWidget *parent, QHBoxLayout *layout)
{
    QStyle *s = style();
    m_openButton = toolButton(parent, u"SpeedButton1"_s, s->standardIcon(QStyle::SP_DialogOpenButton),
                              u"Otwórz listę startową"_s);
    m_saveButton = toolButton(parent, u"SpeedButton2"_s, s->standardIcon(QStyle::SP_DialogSaveButton),
                              u"Zapisz listę"_s);
    m_printButton =
        toolButton(parent, u"SpeedButton4"_s, wirs::toolIcon(wirs::ToolIcon::Print), u"Drukuj listę"_s);
    m_financesButton = toolButton(parent, u"SpeedButton5"_s, wirs::toolIcon(wirs::ToolIcon::Finances),
                                  u"Finanse turnieju"_s);
    m_closeButton = toolButton(parent, u"SpeedButton3"_s, wirs::toolIcon(wirs::ToolIcon::Close), u"Koniec"_s);
    connect(m_openButton, &QToolButton::clicked, this, &StartListWindow::openCommand);
    connect(m_saveButton, &QToolButton::clicked, this, &StartListWindow::saveCommand);
    connect(m_printButton, &QToolButton::clicked, this, &StartListWindow::printCommand);
    connect(m_financesButton, &QToolButton::clicked, this, &StartListWindow::showFinances);
    connect(m_closeButton, &QToolButton::clicked, this, &QWidget::close);
    for (QToolButton *button : {m_openButton, m_saveButton, m_printButton, m_financesButton, m_closeButton})
        layout->addWidget(button);
    layout->addSpacing(12);

    m_searchEdit = new QLineEdit(parent);
    m_searchEdit->setObjectName(u"Edit3"_s);
    m_searchEdit->setToolTip(u"Tu wpisz szukany numer startowy lub fragment nazwiska"_s);
    m_searchEdit->setFixedWidth(101);
    m_searchEdit->setStyleSheet(FocusedEditStyle);
    m_searchButton = new QPushButton(u"Lista: numer lub\nfragment nazwiska"_s, parent);
    m_searchButton->setObjectName(u"BitBtn1"_s);
    m_searchButton->setToolTip(u"Poszukiwanie w liście startowej"_s);
    m_searchNextButton = new QPushButton(s->standardIcon(QStyle::SP_ArrowForward), QString(), parent);
    m_searchNextButton->setObjectName(u"BitBtn2"_s);
    m_searchNextButton->setToolTip(u"Szukaj dalej"_s);
    connect(m_searchButton, &QPushButton::clicked, this, &StartListWindow::search);
    connect(m_searchEdit, &QLineEdit::returnPressed, this, &StartListWindow::search);
    connect(m_searchNextButton, &QPushButton::clicked, this, &StartListWindow::searchNext);
    layout->addWidget(m_searchEdit);
    layout->addWidget(m_searchButton);
    layout->addWidget(m_searchNextButton);
    layout->addSpacing(24);

    auto *searchCaption = new QLabel(u"Poszukiwanie:"_s, parent);
    searchCaption->setObjectName(u"Label3"_s);
    m_typedLabel = new QLabel(parent);
    m_typedLabel->setObjectName(u"Label1"_s);
    m_typedLabel->setToolTip(u"Początek nazwiska"_s);
    m_typedLabel->setMinimumWidth(137);
    m_typedLabel->setAutoFillBackground(true);
    m_typedLabel->setStyleSheet(u"QLabel { background: rgb(243, 251, 233); }"_s);
    layout->addWidget(searchCaption);
    layout->addWidget(m_typedLabel);
    layout->addStretch();
}

void StartListWindow::buildMenus()
{
    QMenu *file = menuBar()->addMenu(u"Plik"_s);
    file->setObjectName(u"Plik1"_s);
    QAction *open =
        file->addAction(u"&Otwórz"_s, QKeySequence(u"Ctrl+O"_s), this, &StartListWindow::openCommand);
    open->setObjectName(u"Otwrz1"_s);
    m_saveAction =
        file->addAction(u"&Zapisz"_s, QKeySequence(u"Ctrl+S"_s), this, &StartListWindow::saveCommand);
    m_saveAction->setObjectName(u"Zapisz1"_s);
    file->addSeparator();
    QAction *printSettings =
        file->addAction(u"&Ustawienia drukarki"_s, this, &StartListWindow::printSettingsCommand);
    printSettings->setObjectName(u"Ustawieniadrukarki1"_s);
    m_printAction =
        file->addAction(u"&Drukuj"_s, QKeySequence(u"Ctrl+P"_s), this, &StartListWindow::printCommand);
    m_printAction->setObjectName(u"Drukuj1"_s);
    m_previewAction = file->addAction(u"Podgląd wydruku"_s, this, &StartListWindow::previewCommand);
    m_previewAction->setObjectName(u"Podgladwydruku1"_s);
    file->addSeparator();
    QAction *end = file->addAction(u"&Koniec"_s, QKeySequence(u"Ctrl+X"_s), this, &QWidget::close);
    end->setObjectName(u"Koniec1"_s);

    QMenu *help = menuBar()->addMenu(u"Pomoc"_s);
    help->setObjectName(u"Pomoc1"_s);
    QAction *shortHelp = help->addAction(u"Krótki opis"_s, this, &StartListWindow::showShortHelp);
    shortHelp->setObjectName(u"Krtkiopis1"_s);
    QAction *about = help->addAction(u"o programie..."_s, this, &StartListWindow::showAbout);
    about->setObjectName(u"o1"_s);
}

void StartListWindow::buildStartListGrid(QWidget *parent)
{
    m_model = new StartListModel(m_editor, this);
    m_startListGrid = new QTableView(parent);
    m_startListGrid->setObjectName(u"StringGrid1"_s);
    m_startListGrid->setModel(m_model);
    m_startListGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_startListGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_startListGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_startListGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_startListGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_startListGrid->verticalHeader()->hide();
    m_startListGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_startListGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_startListGrid->horizontalHeader()->setHighlightSections(false);
    // The design's 13-pixel text, or the desktop's own when that is larger. Rows and columns
    // are measured in it (updateGridGeometry), again whenever the grid's size or font changes.
    if (QFontInfo(m_startListGrid->font()).pixelSize() < GridTextPixels) {
        QFont font = m_startListGrid->font();
        font.setPixelSize(GridTextPixels);
        m_startListGrid->setFont(font);
    }
    m_startListGrid->setStyleSheet(StartListGridStyle);
    wirs::ResizeWatcher::watch(m_startListGrid, [this] { updateGridGeometry(); });
    connect(m_startListGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid())
                    followSelectedRow(current.row() + 1);
            });
    connect(m_startListGrid, &QTableView::clicked, this,
            [this](const QModelIndex &index) { followSelectedRow(index.row() + 1); });

    // The pop-up menu's operations, with their shortcuts while the grid has the focus.
    m_startListGrid->setContextMenuPolicy(Qt::ActionsContextMenu);
    const auto rowAction = [this](const QString &name, const QString &text, const QKeySequence &keys,
                                  void (StartListWindow::*operation)()) {
        auto *action = new QAction(text, m_startListGrid);
        action->setObjectName(name);
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WidgetShortcut);
        connect(action, &QAction::triggered, this, [this, operation] {
            if (m_editor.currentRow() > 0)
                (this->*operation)();
        });
        m_startListGrid->addAction(action);
    };
    rowAction(u"Wyczy1"_s, u"Wyczyść"_s, QKeySequence(Qt::Key_Delete), &StartListWindow::clearRow);
    rowAction(u"Przesuwdd1"_s, u"Przesuń w dół"_s, QKeySequence(u"Ctrl+N"_s), &StartListWindow::moveRowsDown);
    rowAction(u"Usureszta1"_s, u"Usuń, reszta w górę"_s, QKeySequence(u"Ctrl+Y"_s),
              &StartListWindow::removeRowMoveUp);
}

void StartListWindow::buildTeamNavigator(QWidget *parent, QHBoxLayout *layout)
{
    m_teamLabel = new QLabel(u"TEAM:"_s, parent);
    m_teamLabel->setObjectName(u"Label2"_s);
    m_teamNumberEdit = new QLineEdit(parent);
    m_teamNumberEdit->setObjectName(u"Edit1"_s);
    m_teamNumberEdit->setToolTip(u"Numer teamu"_s);
    m_teamNumberEdit->setFixedWidth(38);
    connect(m_teamNumberEdit, &QLineEdit::editingFinished, this, &StartListWindow::goToTeamTyped);

    m_teamArrows = new QWidget(parent);
    m_teamArrows->setObjectName(u"UpDown1"_s);
    m_teamArrows->setToolTip(u"Poprzedni/Następny team"_s);
    auto *arrows = new QHBoxLayout(m_teamArrows);
    arrows->setContentsMargins(0, 0, 0, 0);
    m_previousTeamButton = new QToolButton(m_teamArrows);
    m_previousTeamButton->setObjectName(u"UpDown1Previous"_s);
    m_previousTeamButton->setArrowType(Qt::LeftArrow);
    m_previousTeamButton->setToolTip(u"Poprzedni/Następny team"_s);
    m_nextTeamButton = new QToolButton(m_teamArrows);
    m_nextTeamButton->setObjectName(u"UpDown1Next"_s);
    m_nextTeamButton->setArrowType(Qt::RightArrow);
    m_nextTeamButton->setToolTip(u"Poprzedni/Następny team"_s);
    arrows->addWidget(m_previousTeamButton);
    arrows->addWidget(m_nextTeamButton);
    connect(m_previousTeamButton, &QToolButton::clicked, this, &StartListWindow::previousTeam);
    connect(m_nextTeamButton, &QToolButton::clicked, this, &StartListWindow::nextTeam);

    m_teamNameEdit = new QLineEdit(parent);
    m_teamNameEdit->setObjectName(u"Edit2"_s);
    m_teamNameEdit->setToolTip(u"Nazwa teamu"_s);
    // The name goes into a Windows-1250 file; what that cannot hold is refused as it is typed.
    m_teamNameEdit->setValidator(new wirs::Cp1250Validator(m_teamNameEdit));
    connect(m_teamNameEdit, &QLineEdit::textEdited, this,
            [this](const QString &text) { m_editor.setShownTeamNameText(text); });

    layout->addWidget(m_teamLabel);
    layout->addWidget(m_teamNumberEdit);
    layout->addWidget(m_teamArrows);
    layout->addWidget(m_teamNameEdit, 1);
}

void StartListWindow::buildRegisterGrids(QWidget *parent)
{
    m_federationGrid = new wirs::RegisterGrid(parent);
    m_federationGrid->setObjectName(u"DBGrid1"_s);
    m_federationGrid->setTable(m_federation);
    m_localGrid = new wirs::RegisterGrid(parent);
    m_localGrid->setObjectName(u"DBGrid2"_s);
    m_localGrid->setTable(m_local);
    for (wirs::RegisterGrid *grid : {m_federationGrid, m_localGrid}) {
        grid->setStyleSheet(RegisterGridStyle);
        grid->horizontalHeader()->hide();
        grid->installEventFilter(this);
        fitRegisterColumns(grid);
        wirs::ResizeWatcher::watch(grid, [grid] { fitRegisterColumns(grid); });
        grid->setContextMenuPolicy(Qt::ActionsContextMenu);
        connect(grid, &QTableView::doubleClicked, this, [this, grid] { copyFromRegister(*grid->table()); });
    }

    auto *correctFederation = new QAction(u"Popraw"_s, m_federationGrid);
    correctFederation->setObjectName(u"Popraw1"_s);
    connect(correctFederation, &QAction::triggered, this, &StartListWindow::correctFederationPlayer);
    m_federationGrid->addAction(correctFederation);

    auto *add = new QAction(u"Dodaj"_s, m_localGrid);
    add->setObjectName(u"Dodaj1"_s);
    connect(add, &QAction::triggered, this, &StartListWindow::addLocalPlayer);
    auto *correctLocal = new QAction(u"Popraw"_s, m_localGrid);
    correctLocal->setObjectName(u"Popraw2"_s);
    connect(correctLocal, &QAction::triggered, this, &StartListWindow::correctLocalPlayer);
    auto *remove = new QAction(u"Usuń"_s, m_localGrid);
    remove->setObjectName(u"Usu1"_s);
    connect(remove, &QAction::triggered, this, &StartListWindow::deleteLocalPlayer);
    m_localGrid->addActions({add, correctLocal, remove});
}

// Settings and registers ----------------------------------------------------------------------

void StartListWindow::readSettingsAndOpenRegisters()
{
    const wirs::SharedSettings settings;
    m_lists = wirs::readStartelLists(settings);
    m_directories = wirs::readRegisterDirectories(settings);
    m_printClub = settings.readNumber(wirs::Setting::PrintClub) != 0;
    m_printSettings = wirs::loadPrintSettings(settings);

    // Both names are remembered before the registration is tried, so that both are removed at
    // the end even when another window of the suite registered them first.
    const QString federation = wirs::text(wirs::aliases::Federation);
    const QString local = wirs::text(wirs::aliases::Local);
    m_aliasNames << federation;
    wirs::aliases::registerAlias(federation, m_directories.federation);
    m_aliasNames << local;
    wirs::aliases::registerAlias(local, m_directories.local);
    m_aliasNames.sort();
    m_aliasNames.removeDuplicates();

    openRegister(m_federation, federation);
    openRegister(m_local, local);
}

void StartListWindow::openRegister(wirs::RegisterTable *table, const QString &alias)
{
    wirs::runCommand(this, [&] {
        table->openAlias(alias);
        table->first();
    });
}

void StartListWindow::releaseAliases()
{
    if (m_aliasesReleased)
        return;
    m_aliasesReleased = true;
    for (const QString &name : std::as_const(m_aliasNames))
        wirs::aliases::deleteAlias(name);
}

// Tournament ----------------------------------------------------------------------------------

void StartListWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        openCommandLineListOnce();
}

void StartListWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // A desktop without a window manager never activates the window; the list named on the
    // command line opens all the same, once the window is on screen.
    QTimer::singleShot(0, this, &StartListWindow::openCommandLineListOnce);
}

void StartListWindow::openCommandLineListOnce()
{
    if (!m_firstActivation)
        return;
    m_firstActivation = false;
    openFromCommandLine(QCoreApplication::arguments());
}

void StartListWindow::openFromCommandLine(const QStringList &arguments)
{
    if (m_editor.isOpen() || arguments.size() < 2)
        return;
    const QString tournament = tournamentPathForStartList(arguments[1]);
    if (tournament.isEmpty())
        return;
    openTournament(tournament);
    if (m_editor.isOpen())
        m_federationGrid->setFocus();
}

void StartListWindow::openCommand()
{
    if (!mayLeaveStartList())
        return;
    closeTournament();
    const QString path =
        wirs::Prompter::instance().openFileName(this, OpenDialogTitle, QString(), OpenDialogFilter);
    if (!path.isEmpty())
        openTournament(path);
}

void StartListWindow::openTournament(const QString &path)
{
    closeTournament();
    bool loadable = false;
    const TournamentKind kind = kindOfTournamentFile(path, &loadable);
    if (!loadable && wirs::upperText(extensionOf(path)) != wirs::text(ExtUnsupported))
        return;
    const QString found = wirs::files::findIgnoringCase(path);
    const QString tournament = found.isEmpty() ? path : found;
    setWindowTitle(WindowCaption + u": "_s + QDir::toNativeSeparators(tournament));
    if (!loadable)
        return;
    TournamentReader reader(m_headerDialog->header(), wirs::today());
    if (!reader.read(kind, tournament)) {
        wirs::Prompter::instance().error(this, reader.errorString());
        return;
    }
    StartList list = reader.takeStartList();
    m_headerDialog->setHeader(list.header);
    m_editor.load(std::move(list));
    showLoadedStartList();
}

void StartListWindow::showLoadedStartList()
{
    m_startListGrid->setEnabled(true);
    showTeamNavigator(m_editor.kind() == TournamentKind::Teams);
    reconcileWithRegisters();
    if (m_editor.kind() != TournamentKind::Teams)
        m_editor.setCurrentRow(1);
    updateGridGeometry();
    setTournamentCommandsEnabled(true);
}

void StartListWindow::reconcileWithRegisters()
{
    ReconciliationCallbacks callbacks;
    callbacks.resolveConflict = [this](const PlayerRow &row, const wirs::PlayerRecord &local) {
        return askConflictChoice(this, row, local);
    };
    callbacks.report = [this](const QString &message) { wirs::Prompter::instance().error(this, message); };
    reconcile(m_editor, *m_federation, *m_local, m_localCounter, callbacks);
}

void StartListWindow::closeTournament()
{
    m_editor.close();
    setWindowTitle(WindowCaption);
    m_startListGrid->setEnabled(false);
    showTeamNavigator(false);
    setTournamentCommandsEnabled(false);
    updateSaveCommands(false);
    updateGridGeometry();
}

bool StartListWindow::saveStartList()
{
    if (!m_editor.isOpen())
        return false;
    wirs::SharedSettings settings;
    switch (m_headerDialog->confirmForSave(settings)) {
    case wirs::TournamentHeaderDialog::Confirmation::Cancelled:
        return false;
    case wirs::TournamentHeaderDialog::Confirmation::SettingsNotWritten:
        // The director's data are a convenience for the next tournament; the start list is what
        // must not be lost, so it is saved all the same.
        wirs::Prompter::instance().warning(
            this, u"Nie można zapisać danych sędziego w pliku ustawień \"%1\": %2\n"
                  "Lista startowa zostanie zapisana mimo to."_s.arg(QDir::toNativeSeparators(settings.path()),
                                                                    settings.errorString()));
        break;
    case wirs::TournamentHeaderDialog::Confirmation::Confirmed:
        break;
    }
    m_editor.setHeader(m_headerDialog->header());
    StartListWriter writer;
    if (!writer.write(m_editor.storedStartList())) {
        wirs::Prompter::instance().error(this, writer.errorString());
        return false;
    }
    m_editor.setModified(false);
    return true;
}

void StartListWindow::saveCommand()
{
    if (!saveStartList())
        wirs::Prompter::instance().warning(this, NotSavedWarning);
}

bool StartListWindow::mayLeaveStartList()
{
    // What was typed into the team on show (its name above all) counts as the rest does.
    m_editor.storeShownTeam();
    return !m_editor.isModified() || askToSaveUnsavedData();
}

bool StartListWindow::askToSaveUnsavedData()
{
    wirs::Prompter &prompter = wirs::Prompter::instance();
    switch (prompter.message(this, wirs::PromptIcon::Warning, QString(), UnsavedQuestion,
                             wirs::PromptButtons::YesNoCancel)) {
    case wirs::PromptButton::No:
        return true;
    case wirs::PromptButton::Yes:
        if (saveStartList())
            return true;
        return prompter.message(this, wirs::PromptIcon::Warning, QString(), StillUnsavedQuestion,
                                wirs::PromptButtons::YesNo) == wirs::PromptButton::Yes;
    default:
        return false;
    }
}

void StartListWindow::closeEvent(QCloseEvent *event)
{
    if (!mayLeaveStartList()) {
        event->ignore();
        return;
    }
    releaseAliases();
    // The print settings are not written back here: the settings dialog saved them when the
    // director confirmed it, and Cyklar may have changed them since.
    event->accept();
}

// State of the controls -----------------------------------------------------------------------

void StartListWindow::setTournamentCommandsEnabled(bool enabled)
{
    m_searchEdit->setEnabled(enabled);
    m_searchButton->setEnabled(enabled);
    m_printButton->setEnabled(enabled);
    m_financesButton->setEnabled(enabled);
    m_printAction->setEnabled(enabled);
    m_previewAction->setEnabled(enabled);
}

void StartListWindow::updateSaveCommands(bool modified)
{
    m_saveAction->setEnabled(modified);
    m_saveButton->setEnabled(modified);
}

int StartListWindow::gridHeightForRows(int rows)
{
    return gridHeight(rows, GridRowHeight + GridLineWidth, GridFrameWidth);
}

int StartListWindow::idColumnWidthForRows(int rows)
{
    return rows < RowsForNarrowIdColumn ? WideIdColumn : NarrowIdColumn;
}

void StartListWindow::updateGridGeometry()
{
    QTableView *grid = m_startListGrid;
    // One empty row stays on show while no tournament is open.
    const int rows = std::max(1, m_editor.rowCount()) + 1;
    // Rows of the design's height, or taller for a font that needs it; the caption row alike.
    const int rowHeight = std::max(GridRowHeight, grid->fontMetrics().height() + 2) + GridLineWidth;
    grid->verticalHeader()->setDefaultSectionSize(rowHeight);
    grid->horizontalHeader()->setFixedHeight(rowHeight);
    // The design's height is the least; a taller window shows more rows, but never more than
    // the list has.
    const int frame = grid->frameWidth();
    grid->setMinimumHeight(gridHeight(rows, rowHeight, frame));
    grid->setMaximumHeight(std::max(grid->minimumHeight(), rows * rowHeight + 2 * frame));

    QList<int> widths = leastColumnWidths(grid, m_lists);
    // The identifier's column gives way to the scroll bar of a long list; the grid is as wide
    // as either way needs, so that the registers beside it do not move when a list is opened.
    const int narrowId = widths[ID];
    const int wideId = std::max(narrowId, WideIdColumn);
    const int scrollBar = grid->verticalScrollBar()->sizeHint().width();
    grid->setMinimumWidth(std::accumulate(widths.cbegin(), widths.cend(), 2 * frame) - narrowId +
                          std::max(wideId, narrowId + scrollBar));
    widths[ID] = std::max(narrowId, idColumnWidthForRows(rows));
    // Columns 1 to 6 show the register fields of the same positions.
    QList<int> weights;
    for (int c = 0; c < ColumnCount; ++c)
        weights << (StartListColumns[size_t(c)].grows ? wirs::fieldDef(c).width : 0);
    wirs::fitColumns(grid, widths, weights);

    // The design's size is the window's least, unless a larger font needs more.
    setMinimumSize(DesignWindowSize.expandedTo(minimumSizeHint()));
}

// Start-list grid -----------------------------------------------------------------------------

void StartListWindow::selectGridRow(int row)
{
    if (row < 1 || row > m_editor.rowCount())
        return;
    const QModelIndex index = m_model->index(row - 1, 0);
    if (m_startListGrid->currentIndex().row() != row - 1)
        m_startListGrid->setCurrentIndex(index);
    m_startListGrid->scrollTo(index);
}

void StartListWindow::followSelectedRow(int row)
{
    if (row < 1 || row > m_editor.rowCount())
        return;
    if (m_editor.currentRow() != row)
        m_editor.setCurrentRow(row);
    // The register that holds the player shows him: local identifiers begin with "9".
    const QString id = wirs::trimText(m_editor.row(row)[ID]);
    if (id.isEmpty())
        return;
    wirs::RegisterTable &table = id.startsWith(u'9') ? *m_local : *m_federation;
    if (table.isOpen())
        table.locate(u"ID"_s, id, wirs::LocateOption::PartialKey);
}

void StartListWindow::clearRow()
{
    m_editor.clearRow();
}

void StartListWindow::moveRowsDown()
{
    const QString lastPlayer = m_editor.playerInLastRow();
    if (!lastPlayer.isEmpty() &&
        !wirs::Prompter::instance().askYesNo(
            this, u"Ostatni wiersz listy zostanie usunięty: %1. Kontynuować?"_s.arg(lastPlayer), QString(),
            wirs::PromptIcon::Warning))
        return;
    m_editor.moveDown();
}

void StartListWindow::removeRowMoveUp()
{
    m_editor.removeAndMoveUp();
}

void StartListWindow::search()
{
    const QString text = m_searchEdit->text();
    m_searchEdit->clear();
    QString message;
    const std::optional<StartListEditor::SearchHit> hit = m_editor.search(text, &message);
    if (hit)
        moveRegistersToSurname(hit->surname);
    else if (!message.isEmpty())
        wirs::Prompter::instance().warning(this, message);
}

void StartListWindow::searchNext()
{
    QString message;
    const std::optional<StartListEditor::SearchHit> hit = m_editor.searchNext(&message);
    if (hit)
        moveRegistersToSurname(hit->surname);
    else if (!message.isEmpty())
        wirs::Prompter::instance().warning(this, message);
}

void StartListWindow::moveRegistersToSurname(const QString &surname)
{
    if (surname.isEmpty())
        return;
    for (wirs::RegisterTable *table : {m_federation, m_local}) {
        if (table->isOpen())
            table->locate(u"NAZWISKO"_s, surname,
                          wirs::LocateOption::PartialKey | wirs::LocateOption::CaseInsensitive);
    }
}

// Team navigator ------------------------------------------------------------------------------

void StartListWindow::showTeamNavigator(bool visible)
{
    for (QWidget *w : {static_cast<QWidget *>(m_teamLabel), static_cast<QWidget *>(m_teamNumberEdit),
                       m_teamArrows, static_cast<QWidget *>(m_teamNameEdit)})
        w->setVisible(visible);
    if (visible)
        showShownTeam();
}

void StartListWindow::showShownTeam()
{
    const int team = m_editor.shownTeam();
    if (team < 0)
        return;
    m_teamNumberEdit->setText(m_editor.teamNumber(team));
    m_teamNameEdit->setText(m_editor.shownTeamNameText());
    m_previousTeamButton->setEnabled(team > 0);
    m_nextTeamButton->setEnabled(team + 1 < m_editor.teamCount());
}

void StartListWindow::previousTeam()
{
    if (m_editor.shownTeam() > 0)
        m_editor.showTeam(m_editor.shownTeam() - 1);
}

void StartListWindow::nextTeam()
{
    if (m_editor.shownTeam() + 1 < m_editor.teamCount())
        m_editor.showTeam(m_editor.shownTeam() + 1);
}

void StartListWindow::goToTeamTyped()
{
    if (!m_teamNumberEdit->isVisible() || m_editor.shownTeam() < 0)
        return;
    const int team = m_editor.findTeam(m_teamNumberEdit->text());
    if (team < 0) {
        wirs::Prompter::instance().error(this, NoSuchTeam);
        m_teamNumberEdit->setFocus();
        return;
    }
    if (team != m_editor.shownTeam())
        m_editor.showTeam(team);
}

// Register grids ------------------------------------------------------------------------------

bool StartListWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && (watched == m_federationGrid || watched == m_localGrid))
        return handleRegisterKey(static_cast<wirs::RegisterGrid *>(watched), static_cast<QKeyEvent *>(event));
    return QMainWindow::eventFilter(watched, event);
}

bool StartListWindow::handleRegisterKey(wirs::RegisterGrid *grid, QKeyEvent *event)
{
    if (event->key() == Qt::Key_Delete && event->modifiers().testFlag(Qt::ControlModifier) &&
        m_typeAhead->text().isEmpty()) {
        deleteRecordWithQuestion(this, *grid->table());
        return true;
    }
    const TypeAhead::Outcome outcome =
        m_typeAhead->handleKey(event->key(), event->modifiers(), event->text());
    showTypedText();
    switch (outcome) {
    case TypeAhead::Outcome::Copy:
        copyFromRegister(*grid->table());
        return true;
    case TypeAhead::Outcome::Consumed:
        return true;
    case TypeAhead::Outcome::PassOn:
        return false;
    }
    return false;
}

void StartListWindow::showTypedText()
{
    m_typedLabel->setText(m_typeAhead->text());
}

void StartListWindow::copyFromRegister(wirs::RegisterTable &table)
{
    if (!m_editor.isOpen())
        return;
    m_typeAhead->clear();
    showTypedText();
    if (!table.isOpen() || table.recordCount() == 0)
        return;
    QString message;
    if (m_editor.copyFromRegister(table.currentRecord(), &message) == StartListEditor::CopyResult::Duplicate)
        wirs::Prompter::instance().error(this, message);
}

void StartListWindow::addLocalPlayer()
{
    addLocalPlayerWithDialog(this, *m_local, m_localCounter, m_lists);
}

void StartListWindow::correctFederationPlayer()
{
    correctPlayerWithDialog(this, *m_federation, false, m_lists);
}

void StartListWindow::correctLocalPlayer()
{
    correctPlayerWithDialog(this, *m_local, true, m_lists);
}

void StartListWindow::deleteLocalPlayer()
{
    deleteLocalPlayerWithQuestion(this, *m_local);
}

void StartListWindow::showFinances()
{
    if (m_editor.isOpen())
        m_financesDialog->showFor(m_editor.storedStartList(), *m_federation, *m_local);
}

void StartListWindow::warnOfUnmarkedFees()
{
    if (!m_federation->isOpen())
        wirs::Prompter::instance().warning(
            this, u"Baza ZOZA nie jest otwarta: na wydruku zabraknie oznaczeń zniżki i składki."_s);
}

void StartListWindow::printCommand()
{
    if (!m_editor.isOpen())
        return;
    warnOfUnmarkedFees();
    printStartList(this, wirs::PrintRoute::Dialog, m_editor.storedStartList(), *m_federation, m_printSettings,
                   m_printClub);
}

void StartListWindow::previewCommand()
{
    if (!m_editor.isOpen())
        return;
    warnOfUnmarkedFees();
    printStartList(this, wirs::PrintRoute::Preview, m_editor.storedStartList(), *m_federation,
                   m_printSettings, m_printClub);
}

void StartListWindow::printSettingsCommand()
{
    // Any value but 0 prints the club, but only 1 is what this dialog writes for a ticked box.
    bool printClub = wirs::SharedSettings().readNumber(wirs::Setting::PrintClub) == 1;
    if (!wirs::editPrintSettings(this, m_printSettings, u"Drukuj przynależność klubową"_s, &printClub))
        return;
    m_printClub = printClub;
    wirs::SharedSettings settings;
    if (!settings.write(wirs::Setting::PrintClub, m_printClub ? 1 : 0))
        wirs::Prompter::instance().error(
            this, u"Nie można zapisać ustawień w pliku \"%1\": %2"_s.arg(
                      QDir::toNativeSeparators(settings.path()), settings.errorString()));
}

// Help ----------------------------------------------------------------------------------------

void StartListWindow::showShortHelp()
{
    // The page is beside the program where it was built or copied, and in the suite's data
    // folder where it was installed.
    const QString program = wirs::programPath();
    const QString name = QFileInfo(program).completeBaseName() + u".html"_s;
    const QString page = wirs::findProgramFile(program, name);
    if (page.isEmpty()) {
        QStringList looked;
        for (const QString &folder : wirs::programFileFolders(program))
            looked << u"\""_s + QDir::toNativeSeparators(QDir(folder).filePath(name)) + u"\""_s;
        wirs::Prompter::instance().error(this,
                                         u"Nie znaleziono pliku pomocy %1."_s.arg(looked.join(u" ani "_s)));
        return;
    }
    if (!wirs::Prompter::instance().openDocument(page))
        wirs::Prompter::instance().error(
            this, u"Nie udało się otworzyć pliku pomocy \"%1\"."_s.arg(QDir::toNativeSeparators(page)));
}

void StartListWindow::showAbout()
{
    wirs::showAbout(this, wirs::AboutCaptionStartel, wirs::AboutBox::Closing::Button);
}

} // namespace startel
