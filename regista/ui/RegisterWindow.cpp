#include "RegisterWindow.h"

#include "AboutBox.h"
#include "AliasMap.h"
#include "Prompter.h"
#include "RegisterGrid.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>

using namespace Qt::StringLiterals;

namespace regista {

RegisterWindow::RegisterWindow(RegistaSetup setup, QWidget *parent)
    : QMainWindow(parent), m_setup(std::move(setup))
{
    setObjectName(u"fmMain"_s);
    setWindowTitle(u"Baza nazwisk dla Wirsa"_s);
    resize(760, 540);
    m_register = new wirs::RegisterTable(this);
    m_register->setObjectName(u"bnkBaza"_s);
    buildControls();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    wirs::aliases::registerAlias(m_setup.alias, m_setup.directory);
    openRegister();
}

RegisterWindow::~RegisterWindow()
{
    releaseAlias();
}

void RegisterWindow::buildControls()
{
    QMenu *help = menuBar()->addMenu(u"Pomo&c"_s);
    help->setObjectName(u"Pomoc1"_s);
    QAction *about = help->addAction(u"&O programie"_s);
    about->setObjectName(u"O1"_s);
    connect(about, &QAction::triggered, this, &RegisterWindow::showAbout);

    m_grid = new wirs::RegisterGrid(this);
    m_grid->setObjectName(u"DBGrid1"_s);
    m_grid->setTable(m_register);
    setCentralWidget(m_grid);
}

void RegisterWindow::openRegister()
{
    const QString local = wirs::localPathFromWindows(m_setup.directory);
    try {
        if (wirs::RegisterTable::databaseFile(local).isEmpty())
            wirs::RegisterTable::create(local);
    } catch (const wirs::DatabaseError &e) {
        wirs::Prompter::instance().error(this, e.message());
    }
    // A register that another program holds busy for a moment gets a second chance.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            m_register->openAlias(m_setup.alias);
            return;
        } catch (const wirs::DatabaseError &e) {
            if (attempt == 1)
                wirs::Prompter::instance().error(this, e.message());
        }
    }
}

void RegisterWindow::showAbout()
{
    wirs::showAbout(this, wirs::AboutCaptionRegista, wirs::AboutBox::Closing::Button);
}

void RegisterWindow::closeEvent(QCloseEvent *event)
{
    postPendingRecord();
    releaseAlias();
    event->accept();
}

void RegisterWindow::postPendingRecord()
{
    const auto state = m_register->state();
    if (state != wirs::RegisterTable::State::Edit && state != wirs::RegisterTable::State::Insert)
        return;
    try {
        m_register->post();
    } catch (const wirs::DatabaseError &) {
    }
}

void RegisterWindow::releaseAlias()
{
    if (m_aliasReleased)
        return;
    m_aliasReleased = true;
    wirs::aliases::deleteAlias(m_setup.alias);
}

} // namespace regista
