#pragma once

#include "app/run_settings.h"
#include "platform/framework/view.h"

// The settings form: the log's folder and name, the output encoding and the two options. Its
// controls are bound to the document's run settings, and every change the user makes goes
// into them at once.
class CMarovaneView : public CFormView {
    DECLARE_DYNCREATE(CMarovaneView)

  public:
    CMarovaneView();

    // The settings the form edits: its document's.
    RunSettings& GetRunSettings() const;

    void OnInitialUpdate() override;

  protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnChangeFolder();
    void OnChangeLogName();
    void OnClickOutCode();
    void OnClickHtmlOnly();
    void OnClickEucKana();

    DECLARE_MESSAGE_MAP()
};
