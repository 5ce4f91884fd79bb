#pragma once

#include "RegisterFilter.h"
#include "SharedSettings.h"

#include <QWidget>
#include <array>

class QPushButton;

namespace regista {

// The page "Szukaj / Filtruj": one search box per field, not bound to the register, and the
// buttons that switch the search on and off.
class RegisterSearchPage : public QWidget {
    Q_OBJECT
public:
    explicit RegisterSearchPage(const wirs::CodeLists &lists, QWidget *parent = nullptr);

    // The boxes as they are now.
    RegisterFilter filter() const;
    // Empties the text boxes and clears the choice of the lists; their entries stay.
    void clearBoxes();

Q_SIGNALS:
    void searchRequested();
    void showAllRequested();

private:
    std::array<QWidget *, wirs::FieldCount> m_boxes{};
    QPushButton *m_searchButton = nullptr;
};

} // namespace regista
