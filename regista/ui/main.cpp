/*
 * Runs a simpler main window: a grid bound to a RegisterTable, with only a help menu. On
 * construction it builds the controls, centres itself and then, in FormCreate, reads the mode from
 * the arguments and the lists, directory, alias and download address from the shared settings. It
 * then makes the register directory current, creating it if needed, registers the alias and opens
 * the register, creating a missing database file first. FormClose posts a pending record and
 * deletes the alias; a flag limits that to one run, whether it starts from closing or from the
 * destructor.
 */
#include "main.h"

#include "AliasMap.h"
#include "ExitProgram.h"
#include "Prompter.h"
#include "RegisterGrid.h"
#include "TextConstants.h"
#include "AboutBox.h"

#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>

using namespace Qt::StringLiterals;

namespace regista {

TfmMain::TfmMain(const QStringList &arguments, QWidget *parent) : QMainWindow(parent), m_arguments(arguments)
{
    setObjectName(u"fmMain"_s);
    setWindowTitle(u"Baza nazwisk dla Wirsa"_s);
    resize(760, 540);
    // The table is a child of the window and must exist before buildControls binds the grid to it.
    bnkBaza = new wirs::RegisterTable(this);
    bnkBaza->setObjectName(u"bnkBaza"_s);
    buildControls();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    FormCreate();
}

TfmMain::~TfmMain()
{
    FormClose();
}

void TfmMain::buildControls()
{
    QMenu *help = menuBar()->addMenu(u"Pomo&c"_s);
    help->setObjectName(u"Pomoc1"_s);
    QAction *about = help->addAction(u"&O programie"_s);
    about->setObjectName(u"O1"_s);
    connect(about, &QAction::triggered, this, &TfmMain::O1Click);

    DBGrid1 = new wirs::RegisterGrid(this);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    // The grid is bound while the table is still closed; openRegister opens it later.
    DBGrid1->setTable(bnkBaza);
    setCentralWidget(DBGrid1);
}

void TfmMain::FormCreate()
{
    m_mode = wirs::registaModeFromArguments(m_arguments);
    const wirs::SharedSettings settings;
    m_lists = wirs::readRegistaLists(settings, m_mode);
    const wirs::RegisterDirectories directories = wirs::readRegisterDirectories(settings);
    // The local mode works on the local directory and alias, otherwise the federation ones.
    m_directory = m_mode.local ? directories.local : directories.federation;
    m_alias = m_mode.local ? wirs::text(wirs::aliases::Local) : wirs::text(wirs::aliases::Federation);
    m_downloadAddress = settings.readText(wirs::text(wirs::ini::ZavavURL), wirs::text(wirs::ini::AdresBazy),
                                          wirs::text(wirs::ini::DefaultAdresBazy));

    // The register directory becomes the current directory before the alias is registered and the
    // table opened.
    enterRegisterDirectory();
    wirs::aliases::registerAlias(m_alias, m_directory);
    openRegister();
}

void TfmMain::enterRegisterDirectory()
{
    const QString local = wirs::localPathFromWindows(m_directory);
    // When the directory already exists and becomes current, nothing else is done. Otherwise it is
    // created with its parents and entered again, and a second failure ends the program with code
    // 255.
    if (QDir::setCurrent(local))
        return;
    if (!QDir().mkpath(local) || !QDir::setCurrent(local))
        throw wirs::ExitProgram{255};
}

void TfmMain::openRegister()
{
    const QString local = wirs::localPathFromWindows(m_directory);
    try {
        // A missing database file is created first; a failure is shown, but opening is still
        // tried.
        if (wirs::RegisterTable::databaseFile(local).isEmpty())
            wirs::RegisterTable::create(local);
    } catch (const wirs::DatabaseError &e) {
        wirs::Prompter::instance().error(this, e.message());
    }
    // A register that another program holds busy for a moment gets a second chance.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            bnkBaza->openAlias(m_alias);
            // Success on either attempt returns; only the second failure is shown.
            return;
        } catch (const wirs::DatabaseError &e) {
            if (attempt == 1)
                wirs::Prompter::instance().error(this, e.message());
        }
    }
}

void TfmMain::O1Click()
{
    wirs::showAbout(this, wirs::AboutCaptionRegista, wirs::AboutBox::Closing::Button);
}

void TfmMain::closeEvent(QCloseEvent *event)
{
    FormClose();
    event->accept();
}

void TfmMain::FormClose()
{
    // The flag makes the close path and the destructor run this only once.
    if (m_closed)
        return;
    m_closed = true;
    try {
        if (bnkBaza->state() == wirs::RegisterTable::State::Edit ||
            bnkBaza->state() == wirs::RegisterTable::State::Insert)
            bnkBaza->post();
    } catch (const wirs::DatabaseError &) {
        // Closing drops a record that cannot be stored; the user chose to leave.
    }
    // The alias is deleted even when the pending record could not be posted.
    wirs::aliases::deleteAlias(m_alias);
}

} // namespace regista
