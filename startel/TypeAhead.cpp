/*
 * Adapts the shared type-ahead search to the federation and local register grids, choosing each
 * table's index from the field being searched. Its outcomes map to this program's own, Enter
 * becoming Copy.
 */
#include "TypeAhead.h"

#include "RegisterTable.h"

using namespace Qt::StringLiterals;

namespace startel {

TypeAhead::TypeAhead(wirs::RegisterTable &federation, wirs::RegisterTable &local)
    : m_search(
          {&federation, &local},
          [&federation, &local](wirs::Field field) {
              // The primary index orders by identifier, "NA" by surname.
              const QString index = field == wirs::Field::ID ? QString() : u"NA"_s;
              // Closed tables are skipped; every open one gets the same index so both grids are
              // ordered alike.
              for (wirs::RegisterTable *table : {&federation, &local}) {
                  if (table->isOpen())
                      table->selectIndex(index);
              }
          },
          true)
{
}

TypeAhead::Outcome TypeAhead::handleKey(int key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    switch (m_search.handleKey(key, modifiers, text)) {
    case wirs::TypeAheadSearch::Outcome::Consumed:
        return Outcome::Consumed;
    case wirs::TypeAheadSearch::Outcome::Enter:
        return Outcome::Copy;
    case wirs::TypeAheadSearch::Outcome::PassOn:
        break;
    }
    // PassOn reaches here through the switch's break.
    return Outcome::PassOn;
}

} // namespace startel
