#include "app/marovane_view.h"

#include <cstdio>

#include "app/run_settings.h"
#include "decode/output_encoding.h"
#include "platform/framework/data_exchange.h"
#include "platform/framework/frame_wnd.h"
#include "res/resource.h"
#include "run/record_filter.h"

IMPLEMENT_DYNCREATE(CMarovaneView, CFormView)

namespace {

constexpr char kStartFolder[] = "c:\\InetPub\\wwwroot\\velmora";
constexpr char kStartLogName[] = "access_log";

// The output encoding byte of each button of the encoding group, in the group's order.
constexpr char kOutCodeOfButton[] = {kOutCodeSjis, kOutCodeEuc, kOutCodeUtf8};
constexpr int kOutCodeButtons = sizeof kOutCodeOfButton;

// Copies a form text into a settings field; the form limits it to what the field holds.
template <size_t N>
void CopySetting(char (&field)[N], const std::string& value) {
    std::snprintf(field, N, "%s", value.c_str());
}

}  // namespace

BEGIN_MESSAGE_MAP(CMarovaneView, CFormView)
ON_EN_CHANGE(IDC_FOLDER, OnChangeFolder)
ON_EN_CHANGE(IDC_LOGNAME, OnChangeLogName)
ON_BN_CLICKED(IDC_CODE_SJIS, OnClickOutCode)
ON_BN_CLICKED(IDC_CODE_EUC, OnClickOutCode)
ON_BN_CLICKED(IDC_CODE_UTF8, OnClickOutCode)
ON_BN_CLICKED(IDC_HTML_ONLY, OnClickHtmlOnly)
ON_BN_CLICKED(IDC_EUC_KANA, OnClickEucKana)
END_MESSAGE_MAP()

CMarovaneView::CMarovaneView() : CFormView(IDD_MAROVANE_FORM) {}

void CMarovaneView::DoDataExchange(CDataExchange* pDX) {
    CFormView::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_FOLDER, m_strFolder);
    DDV_MaxChars(pDX, m_strFolder, kMaxSettingText);
    DDX_Text(pDX, IDC_LOGNAME, m_strLogName);
    DDV_MaxChars(pDX, m_strLogName, kMaxSettingText);
    DDX_Radio(pDX, IDC_CODE_SJIS, m_nOutCode);
    DDX_Check(pDX, IDC_HTML_ONLY, m_bHtmlOnly);
    DDX_Check(pDX, IDC_EUC_KANA, m_bEucKana);
}

void CMarovaneView::OnInitialUpdate() {
    CFormView::OnInitialUpdate();
    GetParentFrame()->RecalcLayout();
    ResizeParentToFit(TRUE);

    m_nOutCode = 0;
    m_strFolder = kStartFolder;
    m_strLogName = kStartLogName;

    // Filling the form sends no change notifications, so the settings are set here.
    CopySetting(g_RunSettings.szFolder, m_strFolder);
    CopySetting(g_RunSettings.szLogName, m_strLogName);
    g_RunSettings.cOutCode = kOutCodeSjis;
    g_RunSettings.cFilter = 0;
    // The check boxes show what the run will do: every record again (also after Ctrl+N or
    // Ctrl+O), and the katakana rule as it stands.
    m_bHtmlOnly = g_RunSettings.cFilter == kFilterHtmlOnly;
    m_bEucKana = g_RunSettings.bEucKana;
    UpdateData(FALSE);
}

void CMarovaneView::OnChangeFolder() {
    UpdateData(TRUE);
    CopySetting(g_RunSettings.szFolder, m_strFolder);
}

void CMarovaneView::OnChangeLogName() {
    UpdateData(TRUE);
    CopySetting(g_RunSettings.szLogName, m_strLogName);
}

void CMarovaneView::OnClickOutCode() {
    UpdateData(TRUE);
    // No button checked (-1) has always meant EUC-JP.
    const bool known = m_nOutCode >= 0 && m_nOutCode < kOutCodeButtons;
    g_RunSettings.cOutCode = known ? kOutCodeOfButton[m_nOutCode] : kOutCodeEuc;
}

void CMarovaneView::OnClickHtmlOnly() {
    UpdateData(TRUE);
    g_RunSettings.cFilter = m_bHtmlOnly ? kFilterHtmlOnly : 0;
}

void CMarovaneView::OnClickEucKana() {
    UpdateData(TRUE);
    g_RunSettings.bEucKana = m_bEucKana != FALSE;
}
