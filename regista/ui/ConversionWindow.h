#pragma once

#include <QElapsedTimer>
#include <QWidget>
#include <functional>

class QLabel;
class QProgressBar;

namespace regista {

// The small window that shows how far the register conversion has come: the number of records
// to convert, the number converted so far, and a bar.
class ConversionWindow : public QWidget {
    Q_OBJECT
public:
    explicit ConversionWindow(QWidget *parent = nullptr);

    // Shows `done` of `total` records and lets the window paint (user input waits).
    void showProgress(int done, int total);
    // A callback for prepareRegister that calls showProgress.
    std::function<void(int done, int total)> progressCallback();

private:
    QLabel *m_totalLabel;
    QLabel *m_doneLabel;
    QProgressBar *m_progressBar;
    QElapsedTimer m_sincePaint;
};

} // namespace regista
