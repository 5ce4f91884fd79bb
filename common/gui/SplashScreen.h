#pragma once

#include <QWidget>

class QLabel;

namespace wirs {

// The splash window shown while a program creates its windows.
class SplashScreen : public QWidget {
    Q_OBJECT
public:
    explicit SplashScreen(QWidget *parent = nullptr);

private:
    QLabel *m_versionLabel = nullptr;
    QLabel *m_makerLabel = nullptr;
};

} // namespace wirs
