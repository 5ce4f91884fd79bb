/*
 * Builds the start-list main window: two register tables shown as grids in a vertical splitter, a
 * help menu and the tournament header dialog. During construction, FormCreate reads the shared
 * settings, registers the federation and local aliases and opens both registers. The aliases are
 * deleted once, on close or on destruction. The window's first activation opens a tournament named
 * on the command line, and saveStartList confirms the header in the dialog before the start list
 * is written.
 */
#include "main.h"

#include "AliasMap.h"
#include "Prompter.h"
#include "RegisterGrid.h"
#include "RegisterModel.h"
#include "StartListWriter.h"
#include "TextConstants.h"
#include "TournamentPaths.h"
#include "TournamentReader.h"
#include "AboutBox.h"
#include "NameCase.h"
#include "TournamentHeaderDialog.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace startel {

TForm1::TForm1(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(u"Form1"_s);
    setWindowTitle(u"Lista startowa"_s);
    resize(799, 570);
    // Both tables exist before buildControls, which binds each grid to its table.
    Table1 = new wirs::RegisterTable(this);
    Table1->setObjectName(u"Table1"_s);
    Table2 = new wirs::RegisterTable(this);
    Table2->setObjectName(u"Table2"_s);
    buildControls();
    // Centred after the resize so rect() already has the final size; without a primary screen the
    // window keeps Qt's placement.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    FormCreate();
    // Created last; the methods that read or fill it (openTournament, saveStartList) only run
    // after the constructor returns.
    Form3 = new wirs::TournamentHeaderDialog(this);
}

TForm1::~TForm1()
{
    // Guarded by m_aliasesReleased, so after closeEvent has run this deletes nothing a second
    // time.
    releaseAliases();
}

void TForm1::buildControls()
{
    QMenu *help = menuBar()->addMenu(u"Pomoc"_s);
    help->setObjectName(u"Pomoc1"_s);
    QAction *about = help->addAction(u"o programie..."_s);
    about->setObjectName(u"o1"_s);
    connect(about, &QAction::triggered, this, &TForm1::o1Click);

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    // Federation grid on top, local grid below.
    auto *registers = new QSplitter(Qt::Vertical, central);
    DBGrid1 = new wirs::RegisterGrid(registers);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setTable(Table1);
    DBGrid2 = new wirs::RegisterGrid(registers);
    DBGrid2->setObjectName(u"DBGrid2"_s);
    DBGrid2->setTable(Table2);
    layout->addWidget(registers);
    setCentralWidget(central);
}

void TForm1::FormCreate()
{
    const wirs::SharedSettings settings;
    m_lists = wirs::readStartelLists(settings);
    m_directories = wirs::readRegisterDirectories(settings);
    // Any nonzero DrukKlubu value turns club printing on; a missing entry reads as 0, so off.
    m_printClub = settings.readInt(wirs::text(wirs::ini::Startel), wirs::text(wirs::ini::DrukKlubu), 0) != 0;

    // Both names are remembered before the registration is tried, so that both are removed at
    // the end even when another window of the suite registered them first.
    const QString federation = wirs::text(wirs::aliases::Federation);
    const QString local = wirs::text(wirs::aliases::Local);
    m_aliasNames << federation;
    wirs::aliases::registerAlias(federation, m_directories.federation);
    m_aliasNames << local;
    wirs::aliases::registerAlias(local, m_directories.local);
    // Sorting then removing duplicates leaves each name once: if both alias names were equal, the
    // list would hold one and deleteAlias would run once.
    m_aliasNames.sort();
    m_aliasNames.removeDuplicates();

    // A register that fails to open only shows its error; the other register is still tried and
    // the window still comes up.
    openRegister(Table1, federation);
    openRegister(Table2, local);
}

void TForm1::openRegister(wirs::RegisterTable *table, const QString &alias)
{
    try {
        table->openAlias(alias);
        table->first();
    } catch (const wirs::DatabaseError &e) {
        wirs::Prompter::instance().error(this, e.message());
    }
}

void TForm1::o1Click()
{
    wirs::showAbout(this, wirs::AboutCaptionStartel, wirs::AboutBox::Closing::Button);
}

void TForm1::closeEvent(QCloseEvent *event)
{
    releaseAliases();
    event->accept();
}

void TForm1::releaseAliases()
{
    if (m_aliasesReleased)
        return;
    // Set before the loop so any later call, such as the destructor's after closeEvent, returns at
    // once.
    m_aliasesReleased = true;
    for (const QString &name : std::as_const(m_aliasNames))
        wirs::aliases::deleteAlias(name);
}

void TForm1::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // Only the first activation counts; deactivations, later activations and other change events
    // stop after the base class.
    if (event->type() != QEvent::ActivationChange || !isActiveWindow() || !m_firstActivation)
        return;
    // Cleared first, so an activation arriving while the tournament is being opened does not open
    // it again.
    m_firstActivation = false;
    openFromCommandLine(QCoreApplication::arguments());
}

void TForm1::openFromCommandLine(const QStringList &arguments)
{
    // Nothing happens when a tournament is already open or no argument follows the program name:
    // arguments {"startel"} has size 1 and returns here.
    if (m_startList.isOpen() || arguments.size() < 2)
        return;
    const QString tournament = tournamentPathForStartList(arguments[1]);
    // An empty path means no tournament belongs to the argument, so nothing is opened or shown.
    if (tournament.isEmpty())
        return;
    openTournament(tournament);
    // Focus moves to the federation grid only when the open succeeded.
    if (m_startList.isOpen())
        DBGrid1->setFocus();
}

void TForm1::openTournament(const QString &path)
{
    bool loadable = false;
    const TournamentKind kind = kindOfTournamentFile(path, &loadable);
    // Unloadable files are ignored silently unless their upper-cased extension equals
    // ExtUnsupported; those still get the title but are not read.
    if (!loadable && wirs::upperText(extensionOf(path)) != wirs::text(ExtUnsupported))
        return;
    // The file on disk may differ in letter case; its found spelling is used for the title and the
    // read, else the path as given.
    const QString found = findIgnoringCase(path);
    const QString tournament = found.isEmpty() ? path : found;
    setWindowTitle(u"Lista startowa: "_s + QDir::toNativeSeparators(tournament));
    if (!loadable)
        return;
    // Cleared before reading, so a failed read leaves no tournament open rather than the previous
    // one.
    m_startList = StartList{};
    // The reader starts from the header the dialog holds; after a successful read the dialog takes
    // the header from the file.
    TournamentReader reader(Form3->header());
    if (!reader.read(kind, tournament)) {
        wirs::Prompter::instance().error(this, reader.errorString());
        return;
    }
    m_startList = reader.takeStartList();
    Form3->setHeader(m_startList.header);
}

bool TForm1::saveStartList()
{
    if (!m_startList.isOpen())
        return false;
    wirs::SharedSettings settings;
    // Cancelled and SettingsNotWritten both return false without writing anything; only Confirmed
    // goes on.
    switch (Form3->confirmForSave(settings)) {
    case wirs::TournamentHeaderDialog::Confirmation::Cancelled:
        return false;
    case wirs::TournamentHeaderDialog::Confirmation::SettingsNotWritten:
        wirs::Prompter::instance().error(
            this, u"Nie można zapisać ustawień w pliku \"%1\": %2"_s.arg(
                      QDir::toNativeSeparators(settings.path()), settings.errorString()));
        return false;
    case wirs::TournamentHeaderDialog::Confirmation::Confirmed:
        break;
    }
    // The confirmed header is copied into the start list first, so the written files carry what
    // the dialog shows.
    m_startList.header = Form3->header();
    StartListWriter writer;
    if (!writer.write(m_startList)) {
        wirs::Prompter::instance().error(this, writer.errorString());
        return false;
    }
    return true;
}

} // namespace startel
