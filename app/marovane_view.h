#pragma once

#include <string>

#include "platform/framework/view.h"

// The settings form: the log's folder and name, the output encoding and the two options.
// Every change the user makes goes into the run settings at once.
class CMarovaneView : public CFormView {
    DECLARE_DYNCREATE(CMarovaneView)

  public:
    CMarovaneView();

    std::string m_strFolder;   // IDC_FOLDER, CP932, at most 260 bytes
    std::string m_strLogName;  // IDC_LOGNAME, CP932, at most 260 bytes
    int m_nOutCode = -1;       // 0 ShiftJIS, 1 EUC, 2 UTF-8, -1 none checked
    BOOL m_bHtmlOnly = FALSE;
    BOOL m_bEucKana = FALSE;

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
