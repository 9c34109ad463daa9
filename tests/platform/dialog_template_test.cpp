#include <gtest/gtest.h>

#include <string>

#include "platform/framework/dialog.h"
#include "platform/framework/window_styles.h"

namespace {

// The items point into the template's own storage of texts, which must keep them in place
// however many are added (and whether the caption comes first or last).
TEST(DialogTemplate, KeepsEveryTextInPlaceAsItGrows) {
    constexpr int kItems = 100;
    DialogTemplate box;
    for (int k = 0; k < kItems; ++k)
        box.Add("Static", "text " + std::to_string(k), k, SS_LEFT, 0, k * 8, 40, 8);
    box.SetFrame("caption", 40, kItems * 8);
    const ResDialog* dialog = box.Get();
    ASSERT_EQ(dialog->count, kItems);
    EXPECT_STREQ(dialog->caption, "caption");
    for (int k = 0; k < kItems; ++k) {
        EXPECT_STREQ(dialog->items[k].text, ("text " + std::to_string(k)).c_str());
        EXPECT_EQ(dialog->items[k].id, static_cast<UINT>(k));
    }
}

}  // namespace
