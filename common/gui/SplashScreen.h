#pragma once

#include <QWidget>

class QLabel;

namespace wirs {

// The splash window shown while a program creates its windows.
class SplashScreen : public QWidget {
    Q_OBJECT
public:
    explicit SplashScreen(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr; // version line
    QLabel *Label2 = nullptr; // maker's line

private Q_SLOTS:
    void FormCreate();
};

} // namespace wirs
