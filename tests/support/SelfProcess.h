#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace wirs::test {

// A test that plays another program (a second station, a writer) runs as a child process of
// the test that needs it: this executable again, filtered to a disabled test that runs only so,
// with its task in the environment. The child prints "done" when its task went through.
inline void startSelf(QProcess &child, const QString &filter,
                      const std::vector<std::pair<QString, QString>> &variables)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const auto &[name, value] : variables)
        environment.insert(name, value);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_also_run_disabled_tests"),
                                                          QStringLiteral("--gtest_filter=") + filter});
    ASSERT_TRUE(child.waitForStarted(30000)) << child.errorString().toStdString();
}

// Waits for the child to end having done its task; its output tells why not.
inline void expectChildDone(QProcess &child)
{
    ASSERT_TRUE(child.waitForFinished(300000)) << "the child did not end";
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("done\n")) << output.toStdString();
}

} // namespace wirs::test
