// Compiled with -fexec-charset=CP932: the texts below are CP932 bytes in the program.
#include <iterator>

#include "platform/framework/frame_wnd.h"
#include "platform/framework/menu_model.h"

namespace {

const ResMenuItem kSystemMenuItems[] = {
    {0, MF_POPUP, 0, "-"},
    {1, MF_GRAYED, 0xF120, "元のサイズに戻す(&R)"},
    {1, MF_GRAYED, 0xF010, "移動(&M)"},
    {1, MF_GRAYED, 0xF000, "サイズ変更(&S)"},
    {1, 0, SC_MINIMIZE, "最小化(&N)"},
    {1, MF_GRAYED, 0xF030, "最大化(&X)"},
    {1, MF_SEPARATOR, 0, ""},
    {1, 0, SC_CLOSE, "閉じる(&C)\tAlt+F4"},
};

const ResMenu kSystemMenu = {0, kSystemMenuItems, static_cast<int>(std::size(kSystemMenuItems))};

}  // namespace

const ResMenu& SystemMenu() { return kSystemMenu; }
