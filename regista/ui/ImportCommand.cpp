#include "ImportCommand.h"

#include "Cp1250.h"
#include "Download.h"
#include "ImportSummaryDialog.h"
#include "InterchangeLine.h"
#include "Prompter.h"
#include "RegisterImport.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace regista {

namespace {

const QString FileFilter =
    u"Tekst oddzielany średnikami (*.csv);;Pliki tekstowe (*.txt);;Wszystkie pliki (*)"_s;
const QString CheckingConnection = u"Sprawdzanie połączenia internetowego..."_s;
// The window is brought up to date this often while lines are read.
constexpr int RepaintMilliseconds = 100;

struct Source {
    QStringList lines;
    QString name;
};

void setStatus(const ImportWindowHooks &hooks, const QString &text)
{
    if (hooks.status)
        hooks.status(text);
}

void keepWindowAlive()
{
    // Paint and progress, but no clicks or keys: nothing else of the window runs meanwhile.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The federation register from the service. False when the answer was something other than
// an interchange file (then the user has been told); an unreachable service leaves `source`
// empty and is no failure.
bool download(QWidget *window, const QString &address, const ImportWindowHooks &hooks, Source &source)
{
    setStatus(hooks, CheckingConnection);
    Download request;
    request.setProgress([&](qint64 received, qint64) {
        setStatus(hooks, CheckingConnection + u" %1 kB"_s.arg(received / 1024));
    });
    const Download::Result result = request.get(address);
    setStatus(hooks, {});
    switch (result.status) {
    case Download::Status::Body:
        source.lines = RegisterImport::splitLines(wirs::cp1250::toUnicode(result.body));
        source.name = address;
        return true;
    case Download::Status::BadFormat:
        wirs::Prompter::instance().error(window, RegisterImport::badFormatMessage(address));
        return false;
    case Download::Status::NoConnection:
        break;
    }
    return true;
}

// The file the user picks. False when cancelled or unreadable (then the user has been told).
bool chooseFile(QWidget *window, Source &source)
{
    const QString path = wirs::Prompter::instance().openFileName(window, {}, {}, FileFilter);
    if (path.isEmpty())
        return false;
    QString error;
    if (!RegisterImport::readFileLines(path, source.lines, &error)) {
        wirs::Prompter::instance().error(window, path + u": "_s + error);
        return false;
    }
    source.name = path;
    return true;
}

// Runs the loop with progress shown on the status line, the window title and a progress bar.
RegisterImport::Outcome importWithProgress(QWidget *window, RegisterImport &import, const Source &source,
                                           const QString &reportPath, const ImportWindowHooks &hooks)
{
    const int total = int(source.lines.size()) - 1;
    const QString savedTitle = window ? window->windowTitle() : QString();
    QProgressDialog progress(window);
    progress.setObjectName(u"ImportProgress"_s);
    progress.setWindowModality(Qt::NonModal);
    progress.setCancelButton(nullptr);
    progress.setMinimumDuration(0);
    progress.setRange(0, std::max(total, 1));
    progress.setLabelText(source.name);
    QElapsedTimer sinceRepaint;
    sinceRepaint.start();
    import.setProgress([&](int read) {
        if (sinceRepaint.elapsed() < RepaintMilliseconds && read != total)
            return;
    sinceRepaint.restart();
    progress.setValue(read);
    if (window)
        window->setWindowTitle(QString::number(read));
    setStatus(hooks, u"%1 / %2"_s.arg(read).arg(total));
    keepWindowAlive();
});

if (window)
    window->setWindowTitle(u"0"_s);
QApplication::setOverrideCursor(Qt::WaitCursor);
const RegisterImport::Outcome outcome = import.run(source.lines, reportPath);
QApplication::restoreOverrideCursor();
progress.reset();
if (window)
    window->setWindowTitle(savedTitle);
return outcome;
} // namespace

} // namespace regista

void runImportCommand(QWidget *window, wirs::RegisterTable &table, RecordRules &rules, const RegistaSetup &setup,
                      const ImportWindowHooks &hooks)
{
    Source source;
    if (!setup.mode.local && !download(window, setup.downloadAddress, hooks, source))
        return;
    if (source.lines.isEmpty() && !chooseFile(window, source))
        return;
    if (source.lines.isEmpty() || !InterchangeLine::isHeader(source.lines.first())) {
        wirs::Prompter::instance().error(window, RegisterImport::badFormatMessage(source.name));
        return;
    }

    const QString reportPath = hooks.reportPath.isEmpty()
                                   ? RegisterImport::reportPathFor(QCoreApplication::applicationFilePath())
                                   : hooks.reportPath;
    if (hooks.beforeLoop)
        hooks.beforeLoop();
    RegisterImport import(table, rules);
    const RegisterImport::Outcome outcome = importWithProgress(window, import, source, reportPath, hooks);
    if (hooks.afterLoop)
        hooks.afterLoop();
    setStatus(hooks, {});

    if (outcome == RegisterImport::Outcome::ReportNotCreated) {
        wirs::Prompter::instance().error(window, reportPath + u": "_s + import.errorString());
        return;
    }
    if (outcome == RegisterImport::Outcome::BadHeader)
        return; // checked above; the source cannot change meanwhile

    ImportSummaryDialog summary(import.counts(), reportPath, window);
    if (window)
        window->activateWindow();
    wirs::Prompter::instance().exec(summary);
    setStatus(hooks, {});
    if (outcome == RegisterImport::Outcome::Stopped)
        wirs::Prompter::instance().error(window, import.errorString());
}

} // namespace regista
