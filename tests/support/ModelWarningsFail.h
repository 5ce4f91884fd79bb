#pragma once

#include <QByteArrayView>
#include <QtGlobal>
#include <gtest/gtest.h>

namespace wirs::test {

// QAbstractItemModelTester in its Warning mode reports through warnings of its own category;
// while one of these lives, each such warning fails the running test.
class ModelWarningsFail {
public:
    ModelWarningsFail() { s_previous = qInstallMessageHandler(&handle); }
    ~ModelWarningsFail() { qInstallMessageHandler(s_previous); }
    ModelWarningsFail(const ModelWarningsFail &) = delete;
    ModelWarningsFail &operator=(const ModelWarningsFail &) = delete;

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (type != QtDebugMsg && type != QtInfoMsg && context.category &&
            QByteArrayView(context.category).startsWith("qt.modeltest"))
            ADD_FAILURE() << message.toStdString();
        else if (s_previous)
            s_previous(type, context, message);
    }
    static inline QtMessageHandler s_previous = nullptr;
};

} // namespace wirs::test
