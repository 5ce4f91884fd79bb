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

    Label1 = new QLabel(this);
    Label1->setObjectName(u"Label1"_s);
    Label1->setFont(font);
    Label1->setGeometry(16, 196, kWidth / 2, 40);

    Label2 = new QLabel(u"WIRS \u2022 brydż sportowy"_s, this);
    Label2->setObjectName(u"Label2"_s);
    Label2->setFont(font);
    Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label2->setGeometry(kWidth / 2, 196, kWidth / 2 - 16, 40);

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());

    FormCreate();
}

void SplashScreen::FormCreate()
{
    Label1->setText(splashVersionLine(displayName()));
}

} // namespace wirs
