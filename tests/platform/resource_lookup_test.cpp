// The framework's lookups read the tables its application object was made with, and only
// while that object lives.
#include <gtest/gtest.h>

#include "platform/framework/resources.h"
#include "platform/framework/win_app.h"

namespace {

constexpr UINT kMenuId = 7;
constexpr UINT kDialogId = 9;

const ResMenuItem kMenuItems[] = {{0, MF_POPUP, 0, "&File"}, {1, 0, 100, "E&xit"}};
const ResMenu kMenus[] = {{kMenuId, kMenuItems, 2}};
const ResDialog kDialogs[] = {{kDialogId, 0, 0, 0, 40, 20, "Box", 9, "Font", nullptr, 0}};
const ResString kStrings[] = {{1, "one"}, {5, "five"}, {40, "forty"}};
// Only menus, dialogs and strings are filled in; the other pairs are null with a count of 0, so
// accelerator and icon lookups find nothing.
const ResourceTables kTables = {
    kMenus, 1, nullptr, 0, kDialogs, 1, kStrings, 3, nullptr, 0, {{}, {}, nullptr, 0}};

TEST(ResourceLookup, FindsWhatTheApplicationWasMadeWithAndNothingElse) {
    {
        // Lookups answer only while app lives; the block ends its life before the last two checks.
        CWinApp app(kTables);
        EXPECT_STREQ(FindStringResource(1), "one");
        EXPECT_STREQ(FindStringResource(5), "five");
        EXPECT_STREQ(FindStringResource(40), "forty");
        // Ids 4 and 41 lie between and past the defined ids, so an absent id gives null rather
        // than a neighbour.
        EXPECT_EQ(FindStringResource(4), nullptr);
        EXPECT_EQ(FindStringResource(41), nullptr);
        EXPECT_EQ(FindMenuResource(kMenuId), &kMenus[0]);
        EXPECT_EQ(FindDialogResource(kDialogId), &kDialogs[0]);
        // A menu id asked of the dialog table gives null: each kind is looked up in its own table.
        EXPECT_EQ(FindDialogResource(kMenuId), nullptr);
        EXPECT_EQ(FindAccelResource(kMenuId), nullptr);
        EXPECT_EQ(FindIconResource(kMenuId), nullptr);
    }
    EXPECT_EQ(FindStringResource(1), nullptr);
    EXPECT_EQ(FindMenuResource(kMenuId), nullptr);
}

}  // namespace
