#include "main.h"

#include "AliasMap.h"
#include "TextConstants.h"
#include "Prompter.h"
#include "UAbout.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>

using namespace Qt::StringLiterals;

namespace cyklar {

TForm1::TForm1(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(u"Form1"_s);
    setWindowTitle(u"Długofalówka"_s);
    resize(760, 480);
    TPZBS = new wirs::RegisterTable(this);
    TPZBS->setObjectName(u"TPZBS"_s);
    TLOK = new wirs::RegisterTable(this);
    TLOK->setObjectName(u"TLOK"_s);
    buildControls();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    FormCreate();
}

TForm1::~TForm1()
{
    FormClose();
}

void TForm1::buildControls()
{
    QMenu *help = menuBar()->addMenu(u"Pomoc"_s);
    help->setObjectName(u"Pomoc1"_s);
    QAction *about = help->addAction(u"...o programie"_s);
    about->setObjectName(u"oprogramie1"_s);
    connect(about, &QAction::triggered, this, &TForm1::oprogramie1Click);
    setCentralWidget(new QWidget(this));
}

void TForm1::FormCreate()
{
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

void TForm1::oprogramie1Click()
{
    wirs::showAbout(this, wirs::AboutCaptionCyklar, wirs::TAbout::Closing::AnyInput);
}

void TForm1::closeEvent(QCloseEvent *event)
{
    FormClose();
    event->accept();
}

void TForm1::FormClose()
{
    if (m_closed)
        return;
    m_closed = true;
    if (wirs::aliases::deleteAlias(wirs::text(wirs::aliases::Federation)))
        wirs::aliases::deleteAlias(wirs::text(wirs::aliases::Local));
}

} // namespace cyklar
