/*
 * Checks the desktop integration of the three programs. Each program's icon must offer every size
 * from 16 to 256 and be actually drawn, and its desktop entry name must match the packaged
 * .desktop, icon and metainfo files, including the Icon= line. startProgram must apply that name
 * and icon to the application and its window.
 */
#include "ProgramIcon.h"
#include "Startup.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QWidget>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const wirs::Program Programs[] = {wirs::Program::Startel, wirs::Program::Regista, wirs::Program::Cyklar};

// The desktop integration lives beside the tests' fixtures in the source tree.
QDir packagingFolder()
{
    // WIRS_TEST_FIXTURES is a string literal that is concatenated with the relative path, which
    // leads two folders up from the fixtures.
    return QDir(QStringLiteral(WIRS_TEST_FIXTURES "/../../packaging"));
}

TEST(ProgramIcon, EveryProgramHasItsIconAtEverySizeTheThemeGets)
{
    QStringList names;
    for (const wirs::Program program : Programs) {
        const QString name = wirs::desktopEntryName(program);
        names << name;
        const QIcon icon = wirs::programIcon(program);
        ASSERT_FALSE(icon.isNull()) << name.toStdString();
        for (const int size : {16, 32, 48, 64, 128, 256}) {
            EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size)))
                << name.toStdString() << " " << size;
            const QImage image = icon.pixmap(size, size).toImage();
            EXPECT_EQ(image.size(), QSize(size, size)) << name.toStdString() << " " << size;
            // Drawn, not blank: the felt's green is in the middle of the left edge.
            const QColor edge = image.pixelColor(size / 8 + 1, size / 2);
            EXPECT_GT(edge.green(), edge.red()) << name.toStdString() << " " << size;
        }
    }
    EXPECT_EQ(names, (QStringList{u"pl.wirs.Startel"_s, u"pl.wirs.Regista"_s, u"pl.wirs.Cyklar"_s}));
}

// The name the windows are tied to is the one the package installs the menu entry, icon and
// metadata under.
TEST(ProgramIcon, TheDesktopEntryNameNamesTheInstalledFiles)
{
    const QDir packaging = packagingFolder();
    for (const wirs::Program program : Programs) {
        const QString name = wirs::desktopEntryName(program);
        EXPECT_TRUE(packaging.exists(u"applications/"_s + name + u".desktop"_s)) << name.toStdString();
        EXPECT_TRUE(packaging.exists(u"icons/"_s + name + u".svg"_s)) << name.toStdString();
        EXPECT_TRUE(packaging.exists(u"metainfo/"_s + name + u".metainfo.xml.in"_s)) << name.toStdString();
        QFile desktop(packaging.filePath(u"applications/"_s + name + u".desktop"_s));
        ASSERT_TRUE(desktop.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(desktop.readAll());
        // The Icon= line must be a whole line, with a newline before and after it, so a prefix
        // match inside a longer value does not pass.
        EXPECT_TRUE(text.contains(u"\nIcon="_s + name + u"\n"_s)) << name.toStdString();
    }
}

TEST(ProgramIcon, TheStartGivesTheProgramsWindowsItsIconAndMenuEntry)
{
    for (const wirs::Program program : Programs) {
        // Clearing the application icon ensures the window's icon can only come from startProgram.
        QApplication::setWindowIcon(QIcon());
        QWidget *shown = nullptr;
        wirs::StartupOptions options;
        options.program = program;
        options.createWindows = [&shown] {
            auto window = std::make_unique<QWidget>();
            shown = window.get();
            return wirs::ProgramWindows{std::move(window)};
        };
        wirs::StartedProgram started = wirs::startProgram(options);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(QGuiApplication::desktopFileName(), wirs::desktopEntryName(program));
        const QIcon icon = shown->windowIcon();
        ASSERT_FALSE(icon.isNull());
        // QIcon has no equality, so the icons are compared as 32-pixel images.
        EXPECT_EQ(icon.pixmap(32, 32).toImage(), wirs::programIcon(program).pixmap(32, 32).toImage());
    }
}

} // namespace
