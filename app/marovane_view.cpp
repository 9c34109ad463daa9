#include "app/marovane_view.h"

#include "app/marovane_doc.h"
#include "platform/framework/data_exchange.h"
#include "platform/framework/frame_wnd.h"
#include "res/resource.h"

IMPLEMENT_DYNCREATE(CMarovaneView, CFormView)

namespace {

constexpr char kStartFolder[] = "c:\\InetPub\\wwwroot\\velmora";
constexpr char kStartLogName[] = "access_log";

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

RunSettings& CMarovaneView::GetRunSettings() const {
    return static_cast<CMarovaneDoc*>(GetDocument())->GetRunSettings();
}

void CMarovaneView::DoDataExchange(CDataExchange* pDX) {
    CFormView::DoDataExchange(pDX);
    RunSettings& settings = GetRunSettings();
    DDX_Text(pDX, IDC_FOLDER, settings.folder);
    DDV_MaxChars(pDX, settings.folder, kMaxSettingText);
    DDX_Text(pDX, IDC_LOGNAME, settings.logName);
    DDV_MaxChars(pDX, settings.logName, kMaxSettingText);
    // The group's buttons, ShiftJIS, EUC and UTF-8, stand in the order of Encoding's values.
    DDX_Radio(pDX, IDC_CODE_SJIS, settings.records.encoding);
    DDX_Check(pDX, IDC_HTML_ONLY, settings.records.filter, RecordFilter::kPagesOnly,
              RecordFilter::kDropWorms);
    DDX_Check(pDX, IDC_EUC_KANA, settings.records.eucKana);
}

// New and Open come here too: the log, the encoding and the filter start again, and the
// katakana rule stays as it was.
void CMarovaneView::OnInitialUpdate() {
    CFormView::OnInitialUpdate();
    GetParentFrame()->RecalcLayout();
    ResizeParentToFit(TRUE);

    RunSettings& settings = GetRunSettings();
    settings.folder = kStartFolder;
    settings.logName = kStartLogName;
    settings.records.encoding = Encoding::kShiftJis;
    settings.records.filter = RecordFilter::kDropWorms;
    UpdateData(FALSE);
}

// Each change reads the whole form into the settings.
void CMarovaneView::OnChangeFolder() { UpdateData(TRUE); }

void CMarovaneView::OnChangeLogName() { UpdateData(TRUE); }

void CMarovaneView::OnClickOutCode() { UpdateData(TRUE); }

void CMarovaneView::OnClickHtmlOnly() { UpdateData(TRUE); }

void CMarovaneView::OnClickEucKana() { UpdateData(TRUE); }
