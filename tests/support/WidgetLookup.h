#pragma once

#include <QObject>
#include <QString>
#include <gtest/gtest.h>

namespace wirs::test {

// The child of `parent` with the given objectName (the control's design name). A missing
// control fails the running test at once instead of crashing it later.
template <typename T> T *child(const QObject *parent, const QString &objectName)
{
    T *found = parent->findChild<T *>(objectName);
    if (!found)
        ADD_FAILURE() << "no control named " << objectName.toStdString();
    return found;
}

} // namespace wirs::test
