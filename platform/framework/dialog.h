#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/framework/resources.h"
#include "platform/framework/wnd.h"

class CDataExchange;

// A modal dialog box on a dialog template, drawn centred over the main window. Enter presses
// the default button, Esc cancels.
class CDialog : public CWnd {
  public:
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    // A dialog on a template made by the program (message boxes, prompts).
    explicit CDialog(const ResDialog* dialogTemplate, CWnd* pParentWnd = nullptr);

    // Runs the dialog until it ends; returns IDOK, IDCANCEL or what EndDialog was given,
    // -1 when the template is missing.
    virtual int DoModal();
    void EndDialog(int result);
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    bool OnKey(const KeyEvent& key) override;
    bool OnClick(int x, int y) override;

  protected:
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange* /*pDX*/) {}
    void OnPaint(Screen& screen) override;
    // Control notifications: a push button ends the dialog (IDOK, IDCANCEL).
    BOOL OnCmdMsg(UINT id, UINT code, CCmdUI* pCmdUI) override;

  private:
    const ResDialog* template_;
    CWnd* parentWnd_;
    bool active_ = false;
    int result_ = 0;
};

// A dialog template built by the program, with storage for its texts. Not copied: the template
// points into its own storage.
struct DialogTemplate {
    DialogTemplate() = default;
    DialogTemplate(const DialogTemplate&) = delete;
    DialogTemplate& operator=(const DialogTemplate&) = delete;

    ResDialog dialog{};
    std::vector<ResDialogItem> items;
    std::deque<std::string> texts;  // a deque keeps every text in place as more are added

    // Sets the box's place and caption; cells are given in dialog units.
    void SetFrame(const std::string& caption, int cx, int cy);
    void Add(const char* className, const std::string& text, int id, DWORD style, int x, int y,
             int cx, int cy);
    const ResDialog* Get();
};
