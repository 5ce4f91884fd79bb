/*
 * Builds a fixed 548 by 268 frameless splash window: a logo drawn for the program's display name
 * across the top, then a version line on the left and the maker's line on the right in one shared
 * font, the whole centred on the primary screen.
 */
#include "SplashScreen.h"

#include "FileVersion.h"
#include "Logo.h"

#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

using namespace Qt::StringLiterals;

namespace wirs {

namespace {
constexpr int kWidth = 548;
constexpr int kHeight = 268;
} // namespace

SplashScreen::SplashScreen(QWidget *parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(u"Form2"_s);
    setFixedSize(kWidth, kHeight);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xff, 0xff, 0xe1));
    pal.setColor(QPalette::WindowText, QColor(0x20, 0x20, 0x20));
    setPalette(pal);

    auto *picture = new QLabel(this);
    picture->setObjectName(u"Image1"_s);
    picture->setGeometry(1, 1, kWidth - 2, 136);
    picture->setPixmap(drawLogo(QSize(kWidth - 2, 136), displayName()));

    QFont font(u"Comic Sans MS"_s);
    font.setPixelSize(21);

    m_versionLabel = new QLabel(this);
    m_versionLabel->setObjectName(u"Label1"_s);
    m_versionLabel->setFont(font);
    m_versionLabel->setGeometry(16, 196, kWidth / 2, 40);

    m_makerLabel = new QLabel(u"WIRS \u2022 brydż sportowy"_s, this);
    m_makerLabel->setObjectName(u"Label2"_s);
    m_makerLabel->setFont(font);
    m_makerLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The version label starts 16 pixels in and is 274 wide; the maker's label starts at 274 and
    // ends 16 pixels before the right edge.
    m_makerLabel->setGeometry(kWidth / 2, 196, kWidth / 2 - 16, 40);

    // Without a primary screen the window keeps its default place.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    m_versionLabel->setText(splashVersionLine(displayName()));
}

} // namespace wirs
