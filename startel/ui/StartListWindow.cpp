#include "StartListWindow.h"

#include "AboutBox.h"
#include "AliasMap.h"
#include "FileLookup.h"
#include "NameCase.h"
#include "Prompter.h"
#include "RegisterGrid.h"
#include "RegisterModel.h"
#include "StartListWriter.h"
#include "TextConstants.h"
#include "TournamentHeaderDialog.h"
#include "TournamentPaths.h"
#include "TournamentReader.h"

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

StartListWindow::StartListWindow(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(u"Form1"_s);
    setWindowTitle(u"Lista startowa"_s);
    resize(799, 570);
    m_federation = new wirs::RegisterTable(this);
    m_federation->setObjectName(u"Table1"_s);
    m_local = new wirs::RegisterTable(this);
    m_local->setObjectName(u"Table2"_s);
    buildControls();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    readSettingsAndOpenRegisters();
    m_headerDialog = new wirs::TournamentHeaderDialog(this);
}

StartListWindow::~StartListWindow()
{
    releaseAliases();
}

void StartListWindow::buildControls()
{
    QMenu *help = menuBar()->addMenu(u"Pomoc"_s);
    help->setObjectName(u"Pomoc1"_s);
    QAction *about = help->addAction(u"o programie..."_s);
    about->setObjectName(u"o1"_s);
    connect(about, &QAction::triggered, this, &StartListWindow::showAbout);

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    auto *registers = new QSplitter(Qt::Vertical, central);
    m_federationGrid = new wirs::RegisterGrid(registers);
    m_federationGrid->setObjectName(u"DBGrid1"_s);
    m_federationGrid->setTable(m_federation);
    m_localGrid = new wirs::RegisterGrid(registers);
    m_localGrid->setObjectName(u"DBGrid2"_s);
    m_localGrid->setTable(m_local);
    layout->addWidget(registers);
    setCentralWidget(central);
}

void StartListWindow::readSettingsAndOpenRegisters()
{
    const wirs::SharedSettings settings;
    m_lists = wirs::readStartelLists(settings);
    m_directories = wirs::readRegisterDirectories(settings);
    m_printClub = settings.readInt(wirs::text(wirs::ini::Startel), wirs::text(wirs::ini::DrukKlubu), 0) != 0;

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
    try {
        table->openAlias(alias);
        table->first();
    } catch (const wirs::DatabaseError &e) {
        wirs::Prompter::instance().error(this, e.message());
    }
}

void StartListWindow::showAbout()
{
    wirs::showAbout(this, wirs::AboutCaptionStartel, wirs::AboutBox::Closing::Button);
}

void StartListWindow::closeEvent(QCloseEvent *event)
{
    releaseAliases();
    event->accept();
}

void StartListWindow::releaseAliases()
{
    if (m_aliasesReleased)
        return;
    m_aliasesReleased = true;
    for (const QString &name : std::as_const(m_aliasNames))
        wirs::aliases::deleteAlias(name);
}

void StartListWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !isActiveWindow() || !m_firstActivation)
        return;
    m_firstActivation = false;
    openFromCommandLine(QCoreApplication::arguments());
}

void StartListWindow::openFromCommandLine(const QStringList &arguments)
{
    if (m_startList.isOpen() || arguments.size() < 2)
        return;
    const QString tournament = tournamentPathForStartList(arguments[1]);
    if (tournament.isEmpty())
        return;
    openTournament(tournament);
    if (m_startList.isOpen())
        m_federationGrid->setFocus();
}

void StartListWindow::openTournament(const QString &path)
{
    bool loadable = false;
    const TournamentKind kind = kindOfTournamentFile(path, &loadable);
    if (!loadable && wirs::upperText(extensionOf(path)) != wirs::text(ExtUnsupported))
        return;
    const QString found = wirs::files::findIgnoringCase(path);
    const QString tournament = found.isEmpty() ? path : found;
    setWindowTitle(u"Lista startowa: "_s + QDir::toNativeSeparators(tournament));
    if (!loadable)
        return;
    m_startList = StartList{};
    TournamentReader reader(m_headerDialog->header());
    if (!reader.read(kind, tournament)) {
        wirs::Prompter::instance().error(this, reader.errorString());
        return;
    }
    m_startList = reader.takeStartList();
    m_headerDialog->setHeader(m_startList.header);
}

bool StartListWindow::saveStartList()
{
    if (!m_startList.isOpen())
        return false;
    wirs::SharedSettings settings;
    switch (m_headerDialog->confirmForSave(settings)) {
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
    m_startList.header = m_headerDialog->header();
    StartListWriter writer;
    if (!writer.write(m_startList)) {
        wirs::Prompter::instance().error(this, writer.errorString());
        return false;
    }
    return true;
}

} // namespace startel
