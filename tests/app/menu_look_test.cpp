// How the open menus look: what is disabled reads as disabled on terminals that do not draw
// faint text.

#include <string>

#include "platform/framework/desktop.h"
#include "platform/system/cp932_chars.h"
#include "platform/terminal/screen.h"
#include "tests/app/app_fixture.h"

namespace {

class MenuLook : public AppFixture {
  protected:
    // The attribute of the first cell of `label` while the menu of Alt+`menu` is open.
    uint8_t LabelAttr(char menu, const std::string& label) {
        uint8_t attr = 0xFF;
        Desktop::Get().SetModalIdleHook([&] {
            const Screen& screen = Desktop::Get().GetScreen();
            for (int y = 0; y < screen.Height(); ++y) {
                const std::string row = screen.RowText(y);
                const size_t at = row.find(label);
                if (at == std::string::npos) continue;
                attr = screen.At(Cp932Width(Cp932(row.substr(0, at))), y).attr;
                return;
            }
        });
        Alt(menu);
        Settle();
        Desktop::Get().SetModalIdleHook(nullptr);
        return attr;
    }
};

// Faint alone looks like any other item in xterm: disabled items are grey too where the
// terminal has colours, and faint where it has none.
TEST_F(MenuLook, DisabledItemsAreGreyAndFaint) {
    struct Case {
        bool colours;
        char menu;
        const char* label;
        uint8_t attr;
    };
    const Case cases[] = {
        {true, 'E', "切り取り(T)", kAttrDim | kAttrGrey},
        {true, 'E', "貼り付け(P)", kAttrDim | kAttrGrey},
        {true, 'F', "ｱﾌﾟﾘｹｰｼｮﾝの終了(X)", kAttrNone},
        {false, 'E', "ｺﾋﾟｰ(C)", kAttrDim},
        {false, 'F', "ｱﾌﾟﾘｹｰｼｮﾝの終了(X)", kAttrNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Desktop::Get().SetColours(c.colours);
        EXPECT_EQ(LabelAttr(c.menu, c.label), c.attr);
    }
    Desktop::Get().SetColours(false);
}

}  // namespace
