/*
 * Runs the register manager's main window over one RegisterTable that it creates as its own child.
 * The window holds a browse tab with the grid, the navigator and the type-ahead label, plus an
 * edit tab and a search tab that share the same table. The search filter is a callback on the
 * table that reads the search page's boxes. Commands that may throw run through wirs::runCommand,
 * and a false result stops the caller. A record left in editing is posted by storePendingRecord
 * before a search or an import, and by settlePendingRecord before closing. The alias registered in
 * the constructor is removed once, by releaseAlias, from either closeEvent or the destructor.
 */
#include "RegisterWindow.h"

#include "CommandGuard.h"

#include "AboutBox.h"
#include "AliasMap.h"
#include "AtomicFile.h"
#include "ColumnFit.h"
#include "ImportCommand.h"
#include "InterchangeWriter.h"
#include "Prompter.h"
#include "RegisterDatabase.h"
#include "RegisterEditPage.h"
#include "RegisterGrid.h"
#include "RegisterNavigator.h"
#include "RegisterOrder.h"
#include "RegisterSearchPage.h"
#include "ResizeWatcher.h"
#include "ToolIcons.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace regista {

namespace {

// Shown through the duplicate callback given to the record rules in attachRecordRules.
constexpr char16_t DuplicateMessage[] = u"Taki identyfikator już istnieje";
const QString WindowCaption = u"Baza nazwisk dla Wirsa"_s;
constexpr char16_t NoIdentifierLeft[] =
    u"Nie można utworzyć nowego rekordu: wyczerpały się identyfikatory (ostatni możliwy to 99999).";
constexpr char16_t DiscardQuestion[] =
    u"Poprawianego rekordu nie można zapisać.\nOdrzucić poprawki i zamknąć program?\n"
    u"(Nie – powrót do strony \"Dodaj / Zmień\")";
constexpr char16_t ExportFilter[] = u"Tekst oddzielany średnikami (*.csv);;Wszystkie pliki (*.*)";
constexpr char16_t ExportExtension[] = u"csv";

const QColor TitleColour(252, 231, 199);
const QColor SortTitleColour(252, 231, 103);

// Column widths in characters, in field order.
constexpr int ColumnWidths[wirs::FieldCount] = {6, 13, 20, 5, 6, 6, 20, 5, 5};

// The grid's columns in characters of its font and never narrower than their titles; the first
// name, the surname and the club share what a wider window gives, in proportion to their
// fields. A column the user widened keeps that width until the grid changes size.
void fitGridColumns(wirs::RegisterGrid *grid)
{
    // No model means no table is attached, so there are no columns to size.
    const wirs::RegisterModel *model = grid->registerModel();
    if (!model)
        return;
    QList<int> widths;
    QList<int> weights;
    for (int column = 0; column < model->columnCount(); ++column) {
        // Columns may not follow field order, so the field number, not the column, indexes
        // ColumnWidths and picks the growing columns.
        const int field = model->fieldAt(column);
        widths << std::max(grid->widthForCharacters(ColumnWidths[field]), wirs::captionWidth(grid, column));
        const bool grows = field == int(wirs::Field::IMIE) || field == int(wirs::Field::NAZWISKO) ||
                           field == int(wirs::Field::KLUB);
        // Only the first name, surname and club get a weight, equal to their field's defined
        // width. Every other column gets 0 and stays at its computed width.
        weights << (grows ? wirs::fieldDef(field).width : 0);
    }
    wirs::fitColumns(grid, widths, weights);
}

// These values are tab indices, so they must match the order in which buildControls adds the tabs.
enum Page { BrowsePage, EditPage, SearchPage };

// Both editing an existing record and inserting a new one count as a pending record that may still
// need posting.
bool isEditing(const wirs::RegisterTable &table)
{
    return table.state() == wirs::RegisterTable::State::Edit ||
           table.state() == wirs::RegisterTable::State::Insert;
}

QToolButton *toolButton(QWidget *parent, const QString &objectName, const QString &hint, const QIcon &icon)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setToolTip(hint);
    button->setIcon(icon);
    button->setIconSize(QSize(24, 24));
    button->setAutoRaise(true);
    return button;
}

} // namespace

// m_rules is built from m_setup.lists, which relies on m_setup being declared before m_rules in
// the class.
RegisterWindow::RegisterWindow(RegistaSetup setup, QWidget *parent)
    : QMainWindow(parent), m_setup(std::move(setup)), m_rules(m_setup.lists)
{
    setObjectName(u"fmMain"_s);
    setWindowTitle(WindowCaption);
    // As a child of the window the table is deleted by Qt after the destructor body has run, which
    // is why the destructor clears its callbacks.
    m_register = new wirs::RegisterTable(this);
    m_register->setObjectName(u"bnkBaza"_s);
    // The type-ahead receives sortByField so that typing can change the sort column through the
    // same path as a header click.
    m_typeAhead = std::make_unique<RegisterTypeAhead>(*m_register, [this](wirs::Field f) { sortByField(f); });
    // The controls need m_register to exist already: the grid, the navigator and the edit page are
    // all bound to it.
    buildControls();
    // The design's size is where the window starts and the least it takes, unless a larger
    // font needs more; a larger window gives its room to the grid.
    setMinimumSize(QSize(731, 529).expandedTo(minimumSizeHint()));
    resize(minimumSize());
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // The rules are attached after the controls because their focus callback reaches m_editPage
    // through focusField.
    attachRecordRules();
    // The search reads the boxes each time it is asked, so records stored later are tested
    // against what the boxes hold then.
    m_register->setFilter(
        [this](const wirs::PlayerRecord &record) { return m_searchPage->filter().accepts(record); });
    // The record-count label is refreshed on each signal that can change how many records the view
    // holds.
    connect(m_register, &wirs::RegisterTable::opened, this, &RegisterWindow::updateRecordCount);
    connect(m_register, &wirs::RegisterTable::posted, this, &RegisterWindow::updateRecordCount);
    connect(m_register, &wirs::RegisterTable::deleted, this, &RegisterWindow::updateRecordCount);
    // The view is also read afresh when another station changed the register.
    connect(m_register, &wirs::RegisterTable::viewReset, this, &RegisterWindow::updateRecordCount);
    // focusChanged is application-wide; focusMoved ignores widgets that do not belong to this
    // window.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { focusMoved(now); });
    // The alias is registered before openRegister because the table is opened by alias name, not
    // by path.
    wirs::aliases::registerAlias(m_setup.alias, m_setup.directory);
    openRegister();
}

RegisterWindow::~RegisterWindow()
{
    // The table outlives this object's members for a moment; nothing may call back into them.
    m_register->setPostGuard({});
    m_register->setPostErrorHandler({});
    m_register->setFilter({});
    // Closing the window while it goes moves the focus; the application must not report that to
    // the part of this object that is already gone.
    disconnect(qApp, nullptr, this, nullptr);
    // If closeEvent already released the alias, the flag makes this call do nothing.
    releaseAlias();
}

// Controls ------------------------------------------------------------------------------------

void RegisterWindow::buildControls()
{
    buildMenu();
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(u"PageControl1"_s);
    m_browsePage = buildBrowsePage();
    m_pages->addTab(m_browsePage, u"Baza"_s);
    // The edit page edits the same table the grid browses, so both always show the same current
    // record.
    m_editPage = new RegisterEditPage(*m_register, m_setup.lists, m_pages);
    m_pages->addTab(m_editPage, u"Dodaj / Zmień"_s);
    m_searchPage = new RegisterSearchPage(m_setup.lists, m_pages);
    m_pages->addTab(m_searchPage, u"Szukaj / Filtruj"_s);
    connect(m_editPage, &RegisterEditPage::newRecordRequested, this, &RegisterWindow::createRecord);
    connect(m_searchPage, &RegisterSearchPage::searchRequested, this, &RegisterWindow::search);
    connect(m_searchPage, &RegisterSearchPage::showAllRequested, this, &RegisterWindow::showAll);
    // Focusing the first-name control also raises focusChanged, and focusMoved then puts the
    // record into editing.
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == EditPage)
            m_editPage->fieldControl(wirs::Field::IMIE)->setFocus();
    });

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(buildToolBar());
    // The stretch factor of 1 gives all extra height to the pages, not to the tool panel.
    layout->addWidget(m_pages, 1);
    setCentralWidget(central);
    statusBar()->setObjectName(u"StatusBar1"_s);
}

void RegisterWindow::buildMenu()
{
    QMenu *file = menuBar()->addMenu(u"&Plik"_s);
    file->setObjectName(u"Plik1"_s);
    QAction *import = file->addAction(u"&Importuj plik tekstowy"_s);
    import->setObjectName(u"Importujpliktekstowy1"_s);
    connect(import, &QAction::triggered, this, &RegisterWindow::importRegister);
    QAction *exportAction = file->addAction(u"Zapisz jako plik &tekstowy"_s);
    exportAction->setObjectName(u"Zapiszjakopliktekstowy1"_s);
    connect(exportAction, &QAction::triggered, this, &RegisterWindow::exportRegister);
    file->addSeparator();
    QAction *quit = file->addAction(u"&Koniec"_s);
    quit->setObjectName(u"Koniec1"_s);
    connect(quit, &QAction::triggered, this, &QWidget::close);

    QMenu *help = menuBar()->addMenu(u"Pomo&c"_s);
    help->setObjectName(u"Pomoc1"_s);
    QAction *about = help->addAction(u"&O programie"_s);
    about->setObjectName(u"O1"_s);
    connect(about, &QAction::triggered, this, &RegisterWindow::showAbout);
}

QWidget *RegisterWindow::buildToolBar()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(u"Panel1"_s);
    auto *import = toolButton(panel, u"sbImport"_s, u"Import z internetu lub pliku tekstowego"_s,
                              style()->standardIcon(QStyle::SP_DialogOpenButton));
    connect(import, &QToolButton::clicked, this, &RegisterWindow::importRegister);
    auto *exportButton = toolButton(panel, u"sbExport"_s, u"Export do pliku tekstowego"_s,
                                    wirs::toolIcon(wirs::ToolIcon::SaveAsText));
    connect(exportButton, &QToolButton::clicked, this, &RegisterWindow::exportRegister);
    auto *quit = toolButton(panel, u"SpeedButton1"_s, u"Koniec"_s, wirs::toolIcon(wirs::ToolIcon::Close));
    connect(quit, &QToolButton::clicked, this, &QWidget::close);
    // Filled by updateRecordCount; the label before it is only the fixed caption.
    m_countLabel = new QLabel(panel);
    m_countLabel->setObjectName(u"laCount"_s);

    auto *layout = new QHBoxLayout(panel);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(import);
    layout->addWidget(exportButton);
    layout->addWidget(quit);
    layout->addSpacing(24);
    layout->addWidget(new QLabel(u"Rekordów w bazie"_s, panel));
    layout->addWidget(m_countLabel);
    layout->addStretch();
    return panel;
}

QWidget *RegisterWindow::buildBrowsePage()
{
    auto *page = new QWidget(this);
    page->setObjectName(u"TabSheet1"_s);
    m_grid = new wirs::RegisterGrid(page);
    m_grid->setObjectName(u"DBGrid1"_s);
    m_grid->horizontalHeader()->setSectionsClickable(true);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Key presses on the grid reach eventFilter first, so handleGridKey can take them before the
    // grid does.
    m_grid->installEventFilter(this);
    // The columns are refitted on every grid resize, which also discards widths the user set by
    // hand.
    wirs::ResizeWatcher::watch(m_grid, [this] { fitGridColumns(m_grid); });
    // A column with no field (fieldAt below 0) cannot be sorted and is ignored.
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (const wirs::RegisterModel *model = m_grid->registerModel(); model && model->fieldAt(column) >= 0)
            sortByField(static_cast<wirs::Field>(model->fieldAt(column)));
    });
    connect(m_grid, &QAbstractItemView::doubleClicked, this, &RegisterWindow::showEditPage);
    // The grid is attached here while the table is still closed; openRegister attaches it again
    // once the table is open.
    attachGrid();

    // Only moving and deleting are offered; new records come from the edit page through
    // newRecordRequested and createRecord.
    auto *navigator =
        new RegisterNavigator(*m_register,
                              RegisterNavigator::Button::First | RegisterNavigator::Button::Prior |
                                  RegisterNavigator::Button::Next | RegisterNavigator::Button::Last |
                                  RegisterNavigator::Button::Delete,
                              page);
    navigator->setObjectName(u"DBNavigator2"_s);
    m_typedLabel = new QLabel(page);
    m_typedLabel->setObjectName(u"Label14"_s);
    m_typedLabel->setStyleSheet(u"QLabel { font-weight: bold; background: yellow; }"_s);
    m_typedLabel->setMinimumWidth(120);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(navigator);
    bottom->addSpacing(24);
    bottom->addWidget(new QLabel(u"Szukamy: "_s, page));
    bottom->addWidget(m_typedLabel);
    bottom->addStretch();
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(m_grid, 1);
    layout->addLayout(bottom);
    return page;
}

void RegisterWindow::attachGrid()
{
    m_grid->setTable(m_register);
    wirs::RegisterModel *model = m_grid->registerModel();
    // Colours, the sort highlight and the column widths are applied after each setTable, so a grid
    // reattached after an import looks as before.
    model->setTitleColours(TitleColour, SortTitleColour);
    model->setHighlightedField(m_highlightedField);
    fitGridColumns(m_grid);
}

void RegisterWindow::detachGrid()
{
    // Unbinding the grid keeps it from following each change during the import loop; afterLoop
    // binds it again.
    m_grid->setTable(nullptr);
}

// Register ------------------------------------------------------------------------------------

void RegisterWindow::openRegister()
{
    // The start has created a missing register, or said why it could not: a folder still
    // without one is shown empty, without a second message for the same cause.
    const QString local = wirs::localPathFromWindows(m_setup.directory);
    // A server says for itself what it holds, or that it cannot be reached.
    const bool hasRegister =
        wirs::isServerLocation(local) || !wirs::RegisterTable::databaseFile(local).isEmpty();
    // A register that another program holds busy for a moment gets a second chance.
    for (int attempt = 0; hasRegister && attempt < 2; ++attempt) {
        // Only the second failure is reported, and a success on either attempt leaves the loop.
        // With no register present the loop is skipped, and the table stays closed and is shown
        // empty.
        try {
            m_register->openAlias(m_setup.alias);
            break;
        } catch (const wirs::DatabaseError &e) {
            if (attempt == 1)
                wirs::Prompter::instance().error(this, e.userText());
        }
    }
    // The identifier counter is seeded only from an open table.
    if (m_register->isOpen())
        m_rules.seedCounter(*m_register);
    // Said where the director always looks, rather than at the first change refused.
    setWindowTitle(m_register->isReadOnly() ? WindowCaption + u" (tylko do odczytu)"_s : WindowCaption);
    // After a successful or failed open, the grid is rebound, the browse page shown and the
    // type-ahead and count reset.
    attachGrid();
    m_pages->setCurrentIndex(BrowsePage);
    clearTypeAhead();
    updateRecordCount();
}

void RegisterWindow::attachRecordRules()
{
    // The rules get two callbacks: one moves the director to the field to mend, the other reports
    // a duplicate identifier.
    m_rules.attach(
        *m_register, [this](wirs::Field field) { focusField(field); },
        [this] { wirs::Prompter::instance().information(this, QString::fromUtf16(DuplicateMessage)); });
}

void RegisterWindow::updateRecordCount()
{
    // A closed table shows 0 rather than asking it for a count.
    m_countLabel->setNum(m_register->isOpen() ? m_register->recordCount() : 0);
}

void RegisterWindow::showAbout()
{
    wirs::showAbout(this, wirs::AboutCaptionRegista, wirs::AboutBox::Closing::Button);
}

// Sorting and type-ahead ----------------------------------------------------------------------

void RegisterWindow::sortByField(wirs::Field field)
{
    const std::optional<QString> index = indexForField(field);
    // A field without an index, such as the club, gives -1, which clears the highlight; it still
    // replaces any earlier sort highlight.
    m_highlightedField = index ? static_cast<int>(field) : -1;
    // The highlight is stored even while the table is closed, so the next attachGrid shows it.
    if (wirs::RegisterModel *model = m_grid->registerModel())
        model->setHighlightedField(m_highlightedField);
    if (!index || !m_register->isOpen())
        return;
    wirs::runCommand(this, [&] { m_register->selectIndex(*index); });
}

bool RegisterWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses on the grid are intercepted; everything else goes through the normal filter
    // chain.
    if (watched == m_grid && event->type() == QEvent::KeyPress)
        return handleGridKey(static_cast<QKeyEvent *>(event));
    return QMainWindow::eventFilter(watched, event);
}

bool RegisterWindow::handleGridKey(QKeyEvent *event)
{
    // With a closed table every key goes on to the grid unchanged.
    if (!m_register->isOpen())
        return false;
    // Ctrl+Delete deletes only after deleteWithQuestion's question, and the key is used up either
    // way.
    if (event->key() == Qt::Key_Delete && event->modifiers().testFlag(Qt::ControlModifier)) {
        wirs::runCommand(this, [&] { RegisterNavigator::deleteWithQuestion(this, *m_register); });
        return true;
    }
    RegisterTypeAhead::Outcome outcome = RegisterTypeAhead::Outcome::Consumed;
    const bool handled = wirs::runCommand(
        this, [&] { outcome = m_typeAhead->handleKey(event->key(), event->modifiers(), event->text()); });
    // The label is refreshed before the outcome is looked at, so it also shows the text after a
    // failed key.
    showTypedText();
    // A key whose handling threw is swallowed, and the error was already reported by runCommand.
    if (!handled)
        return true;
    switch (outcome) {
    case RegisterTypeAhead::Outcome::ShowEditPage:
        showEditPage();
        return true;
    case RegisterTypeAhead::Outcome::Consumed:
        return true;
    case RegisterTypeAhead::Outcome::PassOn:
        return false;
    }
    return false;
}

void RegisterWindow::showTypedText()
{
    m_typedLabel->setText(m_typeAhead->text());
}

void RegisterWindow::clearTypeAhead()
{
    m_typeAhead->clear();
    showTypedText();
}

// Editing -------------------------------------------------------------------------------------

void RegisterWindow::showEditPage()
{
    m_pages->setCurrentIndex(EditPage);
}

void RegisterWindow::focusField(wirs::Field field)
{
    // The edit page is shown and refreshed with the current record before the field control gets
    // the focus.
    showEditPage();
    m_editPage->showRecord();
    m_editPage->fieldControl(field)->setFocus();
}

// Entering the edit page puts the record into editing; entering the pages while the grid is
// shown hands the focus to the grid.
void RegisterWindow::focusMoved(QWidget *now)
{
    // Focus leaving all widgets, or moving into another window such as a message box, changes
    // nothing here.
    if (!now || now->window() != this)
        return;
    if (m_editPage->isAncestorOf(now)) {
        if (!isEditing(*m_register))
            m_editPage->startEditing();
    } else if (now == m_pages || now == m_pages->tabBar()) {
        if (m_pages->currentIndex() == BrowsePage)
            m_grid->setFocus();
        else if (m_pages->currentIndex() == EditPage && !isEditing(*m_register))
            m_editPage->startEditing();
    }
}

void RegisterWindow::createRecord()
{
    if (!m_register->isOpen())
        return;
    // An empty new identifier means none are left, so no record is appended and the user is warned
    // instead.
    if (m_rules.newIdentifier().isEmpty()) {
        wirs::Prompter::instance().warning(this, QString::fromUtf16(NoIdentifierLeft));
        return;
    }
    if (!wirs::runCommand(this, [&] { m_register->append(); }))
        return;
    // The first name gets the focus only when append really left the table inserting.
    if (m_register->state() == wirs::RegisterTable::State::Insert)
        focusField(wirs::Field::IMIE);
}

// Search --------------------------------------------------------------------------------------

bool RegisterWindow::storePendingRecord()
{
    if (!isEditing(*m_register))
        return true;
    // A record the rules refuse stays in editing, with the director on the field to mend.
    bool posted = false;
    // posted stays false when post throws; only then is the edit page shown here. A false return
    // without an exception is left to the rules' focus callback.
    if (!wirs::runCommand(this, [&] { posted = m_register->post(); }))
        showEditPage();
    return posted;
}

void RegisterWindow::search()
{
    if (!storePendingRecord())
        return;
    if (m_register->isOpen()) {
        wirs::runCommand(this, [&] {
            // Switching the filter off and on makes the table test every record against what the
            // boxes hold now, even when filtering was already on.
            m_register->setFiltered(false);
            m_register->setFiltered(true);
        });
    }
    m_pages->setCurrentIndex(BrowsePage);
    updateRecordCount();
}

void RegisterWindow::showAll()
{
    // The boxes are emptied first, so the filter callback would accept any record if filtering
    // were switched on again.
    m_searchPage->clearBoxes();
    if (m_register->isOpen())
        wirs::runCommand(this, [&] { m_register->setFiltered(false); });
    m_pages->setCurrentIndex(BrowsePage);
    updateRecordCount();
}

// Export and import ---------------------------------------------------------------------------

void RegisterWindow::exportRegister()
{
    if (!m_register->isOpen())
        return;
    QString path = wirs::Prompter::instance().saveFileName(this, u"Zapisz jako"_s, QString(),
                                                           QString::fromUtf16(ExportFilter));
    if (path.isEmpty())
        return;
    // A name typed without an extension gets ".csv"; "list.txt" is kept as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += u'.' + QString::fromUtf16(ExportExtension);
    // Going to the first record stores a record being edited; one the rules refuse stops the
    // export, with the user on the field to mend.
    if (!wirs::runCommand(this, [&] { m_register->first(); }) || isEditing(*m_register))
        return;
    InterchangeWriter writer;
    const int count = m_register->recordCount();
    // The records are collected from position 0 to recordCount() - 1, in the table's current
    // order.
    for (int position = 0; position < count; ++position)
        writer.addRecord(m_register->recordAt(position));
    QString reason;
    // On failure nothing is reported as written; the message gives the native form of the path and
    // the reason the save returned.
    if (!wirs::saveFileAtomically(path, writer.bytes(), &reason)) {
        wirs::Prompter::instance().error(this, u"Nie można zapisać pliku "_s +
                                                   QDir::toNativeSeparators(path) + u":\n"_s + reason);
        return;
    }
    m_register->last();
    // Characters outside Windows-1250 do not stop the export; they are listed only after the file
    // is saved.
    if (!writer.unmappableCharacters().isEmpty())
        wirs::Prompter::instance().warning(
            this, u"Znaki spoza strony kodowej Windows-1250 zapisano w pliku jako \"?\": "_s +
                      writer.unmappableCharacters());
}

void RegisterWindow::importRegister()
{
    // Importing needs an open table and no pending record; a record the rules refuse cancels the
    // import.
    if (!m_register->isOpen() || !storePendingRecord())
        return;
    ImportWindowHooks hooks;
    // Before the loop the type-ahead is cleared, the identifier index is made the sort order and
    // the grid is detached.
    hooks.beforeLoop = [this] {
        clearTypeAhead();
        sortByField(wirs::Field::ID);
        detachGrid();
    };
    hooks.afterLoop = [this] { attachGrid(); };
    // Empty text clears the status bar; any other text replaces its message.
    hooks.status = [this](const QString &text) {
        if (text.isEmpty())
            statusBar()->clearMessage();
        else
            statusBar()->showMessage(text);
    };
    wirs::runCommand(this, [&] { runImportCommand(this, *m_register, m_rules, m_setup, hooks); });
    // The count is refreshed whether the import succeeded or failed.
    updateRecordCount();
}

// Closing -------------------------------------------------------------------------------------

void RegisterWindow::closeEvent(QCloseEvent *event)
{
    // Ignoring the event keeps the window open on the edit page.
    if (!settlePendingRecord()) {
        event->ignore();
        return;
    }
    releaseAlias();
    event->accept();
}

bool RegisterWindow::settlePendingRecord()
{
    if (!isEditing(*m_register))
        return true;
    bool posted = false;
    // Only the posted flag matters here: a failed post, whether it threw or not, leads to the
    // question.
    wirs::runCommand(this, [&] { posted = m_register->post(); });
    if (posted)
        return true;
    if (wirs::Prompter::instance().askYesNo(this, QString::fromUtf16(DiscardQuestion))) {
        // Answering yes drops the edits, and closing goes ahead.
        m_register->cancel();
        return true;
    }
    showEditPage();
    return false;
}

void RegisterWindow::releaseAlias()
{
    if (m_aliasReleased)
        return;
    // The flag is set before deleting, so a second call from closeEvent or the destructor removes
    // nothing again.
    m_aliasReleased = true;
    wirs::aliases::deleteAlias(m_setup.alias);
}

} // namespace regista
