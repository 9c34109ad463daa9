/*
 * Maps the names a resource script may use without defining them to their numeric values. It
 * searches one table linearly and matches names exactly, with case.
 */
#include "tools/rc/known_names.h"

#include "platform/framework/window_styles.h"

namespace {

struct KnownName {
    const char* name;
    long long value;
};

// The style values are the ones the program reads back, from platform/framework/window_styles.h.
constexpr KnownName kKnownNames[] = {
    {"WS_POPUP", WS_POPUP},
    {"WS_CHILD", WS_CHILD},
    {"WS_VISIBLE", WS_VISIBLE},
    {"WS_CAPTION", WS_CAPTION},
    {"WS_BORDER", WS_BORDER},
    {"WS_SYSMENU", WS_SYSMENU},
    {"WS_GROUP", WS_GROUP},
    {"WS_TABSTOP", WS_TABSTOP},
    {"DS_MODALFRAME", DS_MODALFRAME},
    {"ES_AUTOHSCROLL", ES_AUTOHSCROLL},
    {"BS_PUSHBUTTON", BS_PUSHBUTTON},
    {"BS_DEFPUSHBUTTON", BS_DEFPUSHBUTTON},
    {"BS_AUTOCHECKBOX", BS_AUTOCHECKBOX},
    {"BS_GROUPBOX", BS_GROUPBOX},
    {"BS_AUTORADIOBUTTON", BS_AUTORADIOBUTTON},
    {"SS_LEFT", SS_LEFT},
    {"SS_CENTER", SS_CENTER},
    {"SS_RIGHT", SS_RIGHT},
    {"SS_ICON", SS_ICON},
    {"SS_NOPREFIX", SS_NOPREFIX},
    {"SS_CENTERIMAGE", SS_CENTERIMAGE},
    {"SS_SUNKEN", SS_SUNKEN},
    {"LANG_NEUTRAL", 0x00},
    {"LANG_JAPANESE", 0x11},
    {"SUBLANG_NEUTRAL", 0x00},
    {"SUBLANG_DEFAULT", 0x01},
    {"VS_VERSION_INFO", 1},
};

}  // namespace

// The first match is returned. *value is left untouched when the name is unknown. LANG_NEUTRAL and
// SUBLANG_NEUTRAL both give 0.
bool LookUpKnownName(const std::string& name, long long* value) {
    for (const KnownName& known : kKnownNames) {
        if (name == known.name) {
            *value = known.value;
            return true;
        }
    }
    return false;
}
