#include "ImportCommand.h"
#include "CommandGuard.h"

#include "Download.h"
#include "ImportSummaryDialog.h"
#include "InterchangeLine.h"
#include "InterchangeReader.h"
#include "PolishTexts.h"
#include "Prompter.h"
#include "RegisterImport.h"

#include <QApplication>
#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QWidget>
#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace regista {

namespace {

const QString FileFilter =
    u"Tekst oddzielany średnikami (*.csv);;Pliki tekstowe (*.txt);;Wszystkie pliki (*)"_s;
const QString CheckingConnection = u"Sprawdzanie połączenia internetowego..."_s;
// The window is brought up to date this often while lines are read.
constexpr int RepaintMilliseconds = 100;
// The download's bar counts in thousandths, whatever the size: a bar holds only an int.
constexpr int PermilleRange = 1000;

// One import at a time. The window cannot start a second while the first runs (the download
// and the summary are modal, the loop takes no input), but an action can still be triggered
// from code, or from a shortcut of another window, inside the first one's event loop.
bool importRunning = false;

// The source, open for reading: a file read as the import goes, or a download held in `body`.
struct Source {
    QByteArray body;
    std::unique_ptr<QIODevice> device;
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

// Digits in groups of three with a non-breaking space between them, as Polish writes amounts.
QString groupedDigits(qint64 number)
{
    QString digits = QString::number(number);
    for (qsizetype at = digits.size() - 3; at > 0 && digits.at(at - 1).isDigit(); at -= 3)
        digits.insert(at, QChar(0x00A0));
    return digits;
}

QString bytesWord(qint64 number)
{
    if (number == 1)
        return u"bajt"_s;
    const qint64 units = number % 10;
    const qint64 tens = number % 100;
    if (units >= 2 && units <= 4 && (tens < 12 || tens > 14))
        return u"bajty"_s;
    return u"bajtów"_s;
}

QString progressLabel(const QString &address, qint64 received)
{
    return u"Pobieranie z %1\n%2"_s.arg(address, receivedBytesText(received));
}

// The download behind a window-modal dialog: while it is shown Qt lets no click or key reach
// the window, while the dialog itself still answers, so "Przerwij" can end the download. The
// waiting loop is the download's own.
Download::Result downloadWithProgress(QWidget *window, const QString &address,
                                      std::optional<std::chrono::seconds> limit)
{
    Download request;
    if (limit)
        request.setOverallTimeout(*limit);

    QProgressDialog progress(window);
    progress.setObjectName(u"DownloadProgress"_s);
    progress.setWindowTitle(u"Pobieranie bazy"_s);
    progress.setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setMinimumDuration(0);
    auto *cancel = new QPushButton(u"Przerwij"_s, &progress);
    cancel->setObjectName(u"DownloadCancel"_s);
    progress.setCancelButton(cancel);
    // The bar is driven directly: QProgressDialog::setValue would turn the event loop from inside
    // the download's own signal, and that loop is already turning.
    auto *bar = new QProgressBar(&progress);
    progress.setBar(bar);
    bar->setRange(0, 0); // busy until the server names the size
    progress.setLabelText(progressLabel(address, 0));
    // The button, Escape and closing the dialog all end the download.
    QObject::connect(&progress, &QProgressDialog::canceled, &progress, [&request] { request.cancel(); });
    request.setProgress([&](qint64 received, qint64 total) {
        if (total > 0) {
            bar->setRange(0, PermilleRange);
            bar->setValue(int(std::min(received, total) * PermilleRange / total));
        }
        progress.setLabelText(progressLabel(address, received));
    });
    progress.show();
    return request.get(address);
}

// The federation register from the service. False when the command ends here: the answer was
// something other than an interchange file (then the user has been told), or the user ended
// the download. An unreachable or too slow service leaves `source` empty and the file dialog
// follows; only the slow one is worth a word, since the user has waited for it.
bool download(QWidget *window, const RegistaSetup &setup, const ImportWindowHooks &hooks, Source &source)
{
    setStatus(hooks, CheckingConnection);
    const Download::Result result =
        downloadWithProgress(window, setup.downloadAddress, setup.downloadTimeout);
    setStatus(hooks, {});
    switch (result.status) {
    case Download::Status::Body: {
        source.body = result.body;
        auto buffer = std::make_unique<QBuffer>(&source.body);
        buffer->open(QIODevice::ReadOnly);
        source.device = std::move(buffer);
        source.name = setup.downloadAddress;
        return true;
    }
    case Download::Status::BadFormat:
        wirs::Prompter::instance().error(window, RegisterImport::badFormatMessage(setup.downloadAddress));
        return false;
    case Download::Status::NoConnection:
        break;
    }
    switch (result.stop) {
    case Download::Stop::Cancelled:
        return false;
    case Download::Stop::TimedOut:
        wirs::Prompter::instance().warning(window, result.detail);
        break;
    case Download::Stop::None:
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
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly)) {
        wirs::Prompter::instance().error(window,
                                         path + u": "_s + wirs::polishSystemError(file->errorString()));
        return false;
    }
    source.device = std::move(file);
    source.name = path;
    return true;
}

// Runs the loop with progress shown on the status line, the window title and a progress bar.
RegisterImport::Outcome importWithProgress(QWidget *window, RegisterImport &importer, const Source &source,
                                           const QString &reportPath, const ImportWindowHooks &hooks)
{
    // The lines are not counted before they are read: the bar follows the bytes read.
    const qint64 total = std::max<qint64>(source.device->size(), 1);
    const QString savedTitle = window ? window->windowTitle() : QString();
    QProgressDialog progress(window);
    progress.setObjectName(u"ImportProgress"_s);
    progress.setWindowModality(Qt::NonModal);
    progress.setCancelButton(nullptr);
    progress.setMinimumDuration(0);
    progress.setRange(0, PermilleRange);
    progress.setLabelText(source.name);
    QElapsedTimer sinceRepaint;
    sinceRepaint.start();
    importer.setProgress([&](int read) {
        if (sinceRepaint.elapsed() < RepaintMilliseconds)
            return;
        sinceRepaint.restart();
        progress.setValue(int(std::min<qint64>(PermilleRange, source.device->pos() * PermilleRange / total)));
        if (window)
            window->setWindowTitle(QString::number(read));
        setStatus(hooks, QString::number(read));
        keepWindowAlive();
    });

    if (window)
        window->setWindowTitle(u"0"_s);
    RegisterImport::Outcome outcome = RegisterImport::Outcome::Stopped;
    {
        const wirs::WaitCursor busy;
        outcome = importer.run(*source.device, reportPath);
    }
    progress.reset();
    if (window)
        window->setWindowTitle(savedTitle);
    return outcome;
}

// Whether the source begins with the interchange header; the source is left at its start.
bool hasInterchangeHeader(QIODevice &device)
{
    const qint64 start = device.pos();
    InterchangeReader reader(device);
    QString header;
    const bool isHeader = reader.next(header) && InterchangeLine::isHeader(header);
    device.seek(start);
    return isHeader;
}

} // namespace

QString receivedBytesText(qint64 bytes)
{
    return u"Pobrano %1 %2"_s.arg(groupedDigits(bytes), bytesWord(bytes));
}

void runImportCommand(QWidget *window, wirs::RegisterTable &table, RecordRules &rules,
                      const RegistaSetup &setup, const ImportWindowHooks &hooks)
{
    if (importRunning)
        return;
    importRunning = true;
    const auto finished = qScopeGuard([] { importRunning = false; });

    Source source;
    if (!setup.mode.local && !download(window, setup, hooks, source))
        return;
    if (!source.device && !chooseFile(window, source))
        return;
    // The header is checked before the register is touched: a wrong file changes nothing.
    if (!hasInterchangeHeader(*source.device)) {
        wirs::Prompter::instance().error(window, RegisterImport::badFormatMessage(source.name));
        return;
    }

    const QString reportPath = hooks.reportPath.isEmpty()
                                   ? RegisterImport::reportPathFor(QCoreApplication::applicationFilePath())
                                   : hooks.reportPath;
    if (hooks.beforeLoop)
        hooks.beforeLoop();
    RegisterImport importer(table, rules);
    RegisterImport::Outcome outcome = RegisterImport::Outcome::Stopped;
    {
        // The window gets its grid back however the import ends, a failure that escapes it
        // included.
        const auto restoreWindow = qScopeGuard([&hooks] {
            if (hooks.afterLoop)
                hooks.afterLoop();
            setStatus(hooks, {});
        });
        outcome = importWithProgress(window, importer, source, reportPath, hooks);
    }

    if (outcome == RegisterImport::Outcome::ReportNotCreated) {
        wirs::Prompter::instance().error(window, reportPath + u": "_s + importer.errorString());
        return;
    }
    if (outcome == RegisterImport::Outcome::BadHeader)
        return; // checked above; the source cannot change meanwhile

    ImportSummaryDialog summary(importer.counts(), reportPath, window);
    if (window)
        window->activateWindow();
    wirs::Prompter::instance().exec(summary);
    setStatus(hooks, {});
    if (outcome == RegisterImport::Outcome::Stopped)
        wirs::Prompter::instance().error(window, importer.errorString());
}

} // namespace regista
