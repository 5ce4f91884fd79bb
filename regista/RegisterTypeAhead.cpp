#include "RegisterTypeAhead.h"

namespace regista {

// Only the main keyboard's digits type: on the keypad they may be arrows.
RegisterTypeAhead::RegisterTypeAhead(wirs::RegisterTable &table, std::function<void(wirs::Field)> sortBy)
    : m_search({&table}, std::move(sortBy), false)
{
}

RegisterTypeAhead::Outcome RegisterTypeAhead::handleKey(int key, Qt::KeyboardModifiers modifiers,
                                                        const QString &text)
{
    switch (m_search.handleKey(key, modifiers, text)) {
    case wirs::TypeAheadSearch::Outcome::Consumed:
        return Outcome::Consumed;
    case wirs::TypeAheadSearch::Outcome::Enter:
        return Outcome::ShowEditPage;
    case wirs::TypeAheadSearch::Outcome::PassOn:
        break;
    }
    return Outcome::PassOn;
}

} // namespace regista
