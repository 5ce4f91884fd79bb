#include "main.h"

#include "AliasMap.h"
#include "TextConstants.h"
#include "Prompter.h"
#include "RegisterGrid.h"
#include "RegisterModel.h"
#include "UAbout.h"

#include <QCloseEvent>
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
    Table1 = new wirs::RegisterTable(this);
    Table1->setObjectName(u"Table1"_s);
    Table2 = new wirs::RegisterTable(this);
    Table2->setObjectName(u"Table2"_s);
    buildControls();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    FormCreate();
}

TForm1::~TForm1()
{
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
    auto *registers = new QSplitter(Qt::Vertical, central);
    DBGrid1 = new wirs::RegisterGrid(registers);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setRegister(Table1);
    DBGrid2 = new wirs::RegisterGrid(registers);
    DBGrid2->setObjectName(u"DBGrid2"_s);
    DBGrid2->setRegister(Table2);
    layout->addWidget(registers);
    setCentralWidget(central);
}

void TForm1::FormCreate()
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
    wirs::showAbout(this, wirs::AboutCaptionStartel, wirs::TAbout::Closing::Button);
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
    m_aliasesReleased = true;
    for (const QString &name : std::as_const(m_aliasNames))
        wirs::aliases::deleteAlias(name);
}

} // namespace startel
