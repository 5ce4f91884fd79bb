/*
 * Builds the fixed-size dialog shown while the register is converted and updates its two counts
 * and bar from prepareRegister's progress callback. Each update lets Qt paint from inside the
 * callback, but only on the first and last calls or when at least 40 ms have passed since the last
 * paint.
 */
#include "ConversionWindow.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace regista {

namespace {

constexpr int WindowWidth = 427;
constexpr int WindowHeight = 133;
constexpr int CountPixelSize = 16;
// Painting after every one of 100,000 records would cost more than the copying; a few
// paints a second look just as live.
constexpr qint64 PaintIntervalMs = 40;

// Each count label starts at "0" in a bold 16-pixel font, so the numbers stand out from their
// captions.
QLabel *countLabel(const QString &objectName, QWidget *parent)
{
    auto *label = new QLabel(u"0"_s, parent);
    label->setObjectName(objectName);
    QFont font = label->font();
    font.setBold(true);
    font.setPixelSize(CountPixelSize);
    label->setFont(font);
    return label;
}

} // namespace

// CustomizeWindowHint with only WindowTitleHint gives a title bar without close or minimize
// buttons.
ConversionWindow::ConversionWindow(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_totalLabel(countLabel(u"Label4"_s, this)), m_doneLabel(countLabel(u"Label5"_s, this)),
      m_progressBar(new QProgressBar(this))
{
    setObjectName(u"KonwersjaForm"_s);
    setWindowTitle(u"Konwersja baz danych"_s);
    setFixedSize(WindowWidth, WindowHeight);

    auto *intro = new QLabel(u"Program wykona teraz konwersję baz danych do najnowszej wersji "_s, this);
    intro->setObjectName(u"Label1"_s);
    auto *totalCaption = new QLabel(u"Rekordów do konwersji:"_s, this);
    totalCaption->setObjectName(u"Label2"_s);
    auto *doneCaption = new QLabel(u"Poprawionych:"_s, this);
    doneCaption->setObjectName(u"Label3"_s);
    m_progressBar->setObjectName(u"ProgressBar1"_s);
    // A range of 0 to 1 with value 0 draws an empty bar; a range of 0 to 0 would show Qt's busy
    // indicator instead.
    m_progressBar->setRange(0, 1);
    m_progressBar->setValue(0);

    auto *counts = new QGridLayout;
    counts->addWidget(totalCaption, 0, 0);
    counts->addWidget(m_totalLabel, 0, 1);
    counts->addWidget(doneCaption, 1, 0);
    counts->addWidget(m_doneLabel, 1, 1);
    counts->addWidget(m_progressBar, 0, 2, 2, 1, Qt::AlignVCenter);
    counts->setColumnStretch(2, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(counts);
}

void ConversionWindow::showProgress(int done, int total)
{
    m_totalLabel->setText(QString::number(total));
    m_doneLabel->setText(QString::number(done));
    // With total 0 the range becomes 0 to 1 rather than 0 to 0, so the bar never turns into a busy
    // indicator. Done is clamped to that maximum: done 5 of total 3 shows a full bar.
    m_progressBar->setRange(0, std::max(total, 1));
    m_progressBar->setValue(std::min(done, std::max(total, 1)));
    // The first call (done 0) and the last (done equal to total) always paint. An invalid timer on
    // the first call also lets it through; calls in between are skipped within 40 ms of the last
    // paint.
    const bool edge = done == 0 || done == total;
    if (!edge && m_sincePaint.isValid() && m_sincePaint.elapsed() < PaintIntervalMs)
        return;
    m_sincePaint.start();
    // Only painting and other non-input events run here; clicks and keys wait until the caller
    // returns to the event loop.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

std::function<void(int done, int total)> ConversionWindow::progressCallback()
{
    // The lambda captures this, so it must not be called after the window is destroyed.
    return [this](int done, int total) { showProgress(done, total); };
}

} // namespace regista
