/*
 * Builds a dialog template at run time, sized to the text, and runs it as a modal CDialog with one
 * OK button; the result is what DoModal returns, and a missing title string gives an untitled box.
 */
#include "platform/framework/message_box.h"

#include <algorithm>

#include "platform/framework/afx_ids.h"
#include "platform/framework/dialog.h"
#include "platform/framework/resources.h"
#include "platform/framework/window_styles.h"
#include "platform/system/cp932_chars.h"

namespace {

constexpr int kMinWidthUnits = 120;
constexpr int kMaxWidthUnits = 280;
constexpr int kMarginUnits = 8;
constexpr int kLineUnits = 8;
constexpr int kButtonWidthUnits = 40;
constexpr int kButtonHeightUnits = 8;

}  // namespace

int AfxMessageBox(const char* text) {
    const char* title = FindStringResource(AFX_IDS_APP_TITLE);
    const int textUnits = Cp932Width(text) * 4;
    const int width = std::clamp(textUnits + 2 * kMarginUnits, kMinWidthUnits, kMaxWidthUnits);
    // Ceiling division of the text's units by the room inside the margins: text of width 80 gives
    // 320 units, width clamps to 280, room 264, so 2 lines.
    const int lines = (textUnits + width - 2 * kMarginUnits - 1) / (width - 2 * kMarginUnits);
    // Empty text still gets one line.
    const int textHeight = std::max(1, lines) * kLineUnits;
    DialogTemplate box;
    box.SetFrame(title != nullptr ? title : "", width,
                 textHeight + kButtonHeightUnits + 3 * kMarginUnits / 2);
    box.Add("Static", text, IDC_STATIC, SS_LEFT, kMarginUnits, kMarginUnits / 2,
            width - 2 * kMarginUnits, textHeight);
    box.Add("Button", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, (width - kButtonWidthUnits) / 2,
            textHeight + kMarginUnits, kButtonWidthUnits, kButtonHeightUnits);
    CDialog dialog(box.Get());
    return dialog.DoModal();
}
