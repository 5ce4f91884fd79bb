#include "ResizeWatcher.h"

#include <QAbstractScrollArea>
#include <QEvent>

namespace wirs {

ResizeWatcher::ResizeWatcher(QWidget *widget, std::function<void()> onChange)
    : QObject(widget), m_onChange(std::move(onChange))
{
}

void ResizeWatcher::watch(QWidget *widget, std::function<void()> onChange)
{
    auto *watcher = new ResizeWatcher(widget, std::move(onChange));
    widget->installEventFilter(watcher);
    // A scroll bar that comes or goes changes the room inside, not the widget's size.
    if (auto *area = qobject_cast<QAbstractScrollArea *>(widget))
        area->viewport()->installEventFilter(watcher);
}

bool ResizeWatcher::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::FontChange)
        m_onChange();
    return QObject::eventFilter(watched, event);
}

} // namespace wirs
