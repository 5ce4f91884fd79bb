#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace wirs {

// Calls a function after every change of a widget's size or font (for a scroll area, of its
// viewport's size as well), so that what is measured in the widget's font and room follows
// both: columns counted in characters, as many rows as fit. The watcher goes with the widget.
class ResizeWatcher : public QObject {
public:
    static void watch(QWidget *widget, std::function<void()> onChange);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ResizeWatcher(QWidget *widget, std::function<void()> onChange);

    std::function<void()> m_onChange;
};

} // namespace wirs
