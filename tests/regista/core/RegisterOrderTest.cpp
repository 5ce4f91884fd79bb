#include "RegisterOrder.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using wirs::Field;

namespace {

// Each column title orders by the index over its field; the club has none.
TEST(RegisterOrder, EachColumnHasItsIndexButTheClub)
{
    const std::pair<Field, std::optional<QString>> cases[] = {
        {Field::ID, QString()},      {Field::IMIE, u"IM"_s},    {Field::NAZWISKO, u"NA"_s},
        {Field::WK, u"WK"_s},        {Field::OKREG, u"OG"_s},   {Field::INFO, u"INF"_s},
        {Field::KLUB, std::nullopt}, {Field::ZNIZKA, u"ZNI"_s}, {Field::SKLADKA, u"SKL"_s},
    };
    for (const auto &[field, index] : cases) {
        EXPECT_EQ(regista::indexForField(field), index) << static_cast<int>(field);
        if (index) {
            EXPECT_EQ(regista::fieldOfIndex(*index), field);
        }
    }
    EXPECT_EQ(regista::fieldOfIndex(u"XX"_s), std::nullopt);
}

} // namespace
