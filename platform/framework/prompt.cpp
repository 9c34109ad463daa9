/*
 * Asks for a file name through a dialog template built at run time, an edit control whose text
 * DoDataExchange binds to m_strName, with OK and cancel buttons.
 */
#include "platform/framework/prompt.h"

#include "platform/framework/afx_ids.h"
#include "platform/framework/data_exchange.h"
#include "platform/framework/dialog.h"
#include "platform/framework/window_styles.h"

namespace {

constexpr int kNameBytes = 260;
constexpr int kPromptEdit = 100;

// The name field and its two buttons.
class FileNamePrompt : public CDialog {
  public:
    explicit FileNamePrompt(const ResDialog* box) : CDialog(box) {}
    std::string m_strName;

  protected:
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Text(pDX, kPromptEdit, m_strName);
        DDV_MaxChars(pDX, m_strName, kNameBytes);
    }
};

}  // namespace

bool AfxPromptForFileName(const char* caption, std::string* name) {
    DialogTemplate box;
    // A null caption gives an untitled box.
    box.SetFrame(caption != nullptr ? caption : "", 240, 44);
    box.Add("Edit", "", kPromptEdit, WS_TABSTOP | ES_AUTOHSCROLL, 8, 8, 224, 8);
    box.Add("Button", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 128, 26, 48, 8);
    box.Add("Button", "\xB7\xAC\xDD\xBE\xD9", IDCANCEL,  // ｷｬﾝｾﾙ
            BS_PUSHBUTTON | WS_TABSTOP, 184, 26, 48, 8);
    FileNamePrompt prompt(box.Get());
    // The name is written only on OK with non-empty text, so on false *name is left as it was.
    if (prompt.DoModal() != IDOK || prompt.m_strName.empty()) return false;
    *name = prompt.m_strName;
    return true;
}
