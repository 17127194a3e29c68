// The legend title lines.
#include "kalmor/titelzeile.h"

#include <gtest/gtest.h>

#include "kalmor/fakes/testkern.h"

namespace kalmor {
namespace {

TEST(Titelzeile, AfterCreation) {
    const Titelzeile t;
    EXPECT_EQ(t.getTitelText(), "");
    EXPECT_EQ(t.getTitelSize(), 0.0F);
    EXPECT_EQ(t.getTitelFont(), "");
    EXPECT_FALSE(t.getTitelBold());
    EXPECT_FALSE(t.getTitelItal());
    EXPECT_FALSE(t.getTitelUndr());
}

// Nothing is clamped, trimmed or re-encoded on the way in: zero, a negative size and 1e30 come
// back exactly, and the text keeps its outer blanks, its quotes and the single byte 0xC4, which is
// not valid UTF-8 on its own.
TEST(Titelzeile, SettersStoreEveryValueUnchanged) {
    Titelzeile t;
    for (float size : {0.0F, -3.0F, 1e30F}) {
        t.setTitelSize(size);
        EXPECT_EQ(t.getTitelSize(), size);
    }
    t.setTitelText("  Netz \"Nord\"\xC4 ");
    EXPECT_EQ(t.getTitelText(), "  Netz \"Nord\"\xC4 ");
    t.setTitelFont("");
    EXPECT_EQ(t.getTitelFont(), "");
    t.setTitelBold(true);
    t.setTitelItal(true);
    t.setTitelUndr(true);
    EXPECT_TRUE(t.getTitelBold());
    EXPECT_TRUE(t.getTitelItal());
    EXPECT_TRUE(t.getTitelUndr());
}

TEST(Titelzeilen, StandardAfterStartUp) {
    fakes::Testkern k;
    for (int i = 1; i <= 4; ++i) {
        const Titelzeile& t = k.core.titelzeilen[i];
        EXPECT_EQ(t.getTitelFont(), "Arial") << i;
        EXPECT_EQ(t.getTitelSize(), i == 1 ? 3.5F : 3.0F) << i;
        EXPECT_FALSE(t.getTitelBold() || t.getTitelItal() || t.getTitelUndr()) << i;
        EXPECT_EQ(t.getTitelText(), "") << i;
    }
    // Valid indices run from 1 to 4, so 0 and 5 are the nearest values outside. The cast to void
    // drops the result; only the throw counts.
    EXPECT_THROW((void)k.core.titelzeilen[0], std::out_of_range);
    EXPECT_THROW((void)k.core.titelzeilen[5], std::out_of_range);
}

TEST(Titelzeilen, StandardKeepsTheTexts) {
    Titelzeilen titel;
    for (int i = 1; i <= 4; ++i) {
        titel[i].setTitelText('T' + std::to_string(i));
        titel[i].setTitelFont("Courier");
        titel[i].setTitelBold(true);
        titel[i].setTitelSize(9);
    }
    Setze_Titelzeilen_Standard(titel);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(titel[i].getTitelText(), 'T' + std::to_string(i));
        EXPECT_EQ(titel[i].getTitelFont(), "Arial");
        EXPECT_FALSE(titel[i].getTitelBold());
        EXPECT_EQ(titel[i].getTitelSize(), i == 1 ? 3.5F : 3.0F);
    }
}

}  // namespace
}  // namespace kalmor
