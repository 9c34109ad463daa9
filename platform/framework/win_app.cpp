/*
 * Runs the application: the constructor makes this the instance AfxGetApp returns, Run pumps the
 * desktop until a quit is requested, and ExitInstance saves the profile and returns the exit code.
 * Profile settings (the recent file list and a preview page count) are read from and written to a
 * file named from the registry key and app name, and only when a registry key is set, so
 * SetRegistryKey must come before LoadStdProfileSettings. Command-line arguments go into a
 * CCommandLineInfo, and ProcessShellCommand passes the chosen command to the single document
 * template.
 */
#include "platform/framework/win_app.h"

#include <algorithm>
#include <cstring>

#include "platform/framework/afx_ids.h"
#include "platform/framework/command_line_info.h"
#include "platform/framework/desktop.h"
#include "platform/framework/doc_template.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/message_queue.h"
#include "platform/framework/prompt.h"
#include "platform/framework/resources.h"
#include "platform/framework/wnd.h"

namespace {

CWinApp* g_app = nullptr;

constexpr char kRecentFileSection[] = "Recent File List";
constexpr char kSettingsSection[] = "Settings";
constexpr char kPreviewPages[] = "PreviewPages";

// Entries are numbered from one: index 0 is "File1".
std::string RecentFileEntry(size_t index) { return "File" + std::to_string(index + 1); }

}  // namespace

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
ON_COMMAND(ID_APP_EXIT, OnAppExit)
END_MESSAGE_MAP()

CWinApp* AfxGetApp() { return g_app; }

CWinApp::CWinApp(const ResourceTables& resources, const char* lpszAppName)
    : m_resources(resources) {
    // The most recently constructed app is the global one; the destructor clears it only while it
    // still points here.
    g_app = this;
    if (lpszAppName != nullptr) m_pszAppName = lpszAppName;
}

CWinApp::~CWinApp() {
    if (g_app == this) g_app = nullptr;
}

int CWinApp::Run() {
    Desktop& desktop = Desktop::Get();
    while (!QuitRequested()) desktop.PumpOnce(true);
    return ExitInstance();
}

int CWinApp::ExitInstance() {
    SaveStdProfileSettings();
    int code = 0;
    QuitRequested(&code);
    return code;
}

void CWinApp::SetRegistryKey(const char* lpszRegistryKey) {
    m_pszRegistryKey = lpszRegistryKey;
    // With no name from the constructor, the app title string resource names the app; if that
    // resource is missing, the name stays empty.
    if (m_pszAppName.empty()) {
        const char* name = FindStringResource(AFX_IDS_APP_TITLE);
        m_pszAppName = name != nullptr ? name : "";
    }
}

std::string CWinApp::ProfileFile() const { return ProfilePath(m_pszRegistryKey, m_pszAppName); }

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU) {
    m_nMaxMRU = nMaxMRU;
    if (m_pszRegistryKey.empty()) return;
    m_profile.Load(ProfileFile());
    m_recentFiles.clear();
    // Empty entries are skipped, so the list keeps the stored paths in order, at most nMaxMRU of
    // them.
    for (UINT k = 0; k < nMaxMRU; ++k) {
        const std::string file = m_profile.GetString(kRecentFileSection, RecentFileEntry(k));
        if (!file.empty()) m_recentFiles.push_back(file);
    }
}

void CWinApp::SaveStdProfileSettings() {
    if (m_pszRegistryKey.empty() || m_nMaxMRU == 0) return;
    for (size_t k = 0; k < m_recentFiles.size(); ++k)
        m_profile.SetString(kRecentFileSection, RecentFileEntry(k), m_recentFiles[k]);
    // Writes back the current value, so a missing entry is saved as 0.
    m_profile.SetInt(kSettingsSection, kPreviewPages,
                     m_profile.GetInt(kSettingsSection, kPreviewPages, 0));
    m_profile.Save(ProfileFile());
}

void CWinApp::AddToRecentFileList(const char* lpszPathName) {
    if (m_nMaxMRU == 0) return;
    // Any earlier copy is removed before the path goes to the front, so each path appears once;
    // with a maximum of 4, adding e to [a,b,c,d] gives [e,a,b,c], and adding c gives [c,a,b,d].
    m_recentFiles.erase(std::remove(m_recentFiles.begin(), m_recentFiles.end(), lpszPathName),
                        m_recentFiles.end());
    m_recentFiles.insert(m_recentFiles.begin(), lpszPathName);
    if (m_recentFiles.size() > m_nMaxMRU) m_recentFiles.resize(m_nMaxMRU);
}

// The app owns the template; a second call replaces the first.
void CWinApp::AddDocTemplate(CSingleDocTemplate* pTemplate) { m_pDocTemplate.reset(pTemplate); }

// "-" starts a flag up to a "--"; "/" starts a path, as everywhere on this system.
void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo) {
    bool flags = true;
    for (int k = 1; k < m_argc; ++k) {
        const char* arg = m_argv[k];
        if (flags && std::strcmp(arg, "--") == 0) {
            flags = false;
            continue;
        }
        // A lone "-" counts as a path, and after "--" so does "-x"; ParseParam gets a flag without
        // its dash, and whether this is the last argument.
        const bool flag = flags && arg[0] == '-' && arg[1] != '\0';
        rCmdInfo.ParseParam(flag ? arg + 1 : arg, flag, k + 1 == m_argc);
    }
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo) {
    if (rCmdInfo.m_nShellCommand == CCommandLineInfo::FileNothing) return TRUE;
    if (rCmdInfo.m_nShellCommand == CCommandLineInfo::FileOpen)
        return OpenDocumentFile(rCmdInfo.m_strFileName.c_str()) != nullptr;
    // Any other command opens a new document, which fails when there is no template.
    return m_pDocTemplate && m_pDocTemplate->OpenDocumentFile(nullptr) != nullptr;
}

CDocument* CWinApp::OpenDocumentFile(const char* lpszFileName) {
    return m_pDocTemplate ? m_pDocTemplate->OpenDocumentFile(lpszFileName) : nullptr;
}

void CWinApp::OnFileNew() {
    if (m_pDocTemplate) m_pDocTemplate->OpenDocumentFile(nullptr);
}

void CWinApp::OnFileOpen() {
    std::string name;
    if (AfxPromptForFileName(FindStringResource(AFX_IDS_OPENFILE), &name))
        OpenDocumentFile(name.c_str());
}

void CWinApp::OnAppExit() {
    // Exit goes through closing the main window.
    if (m_pMainWnd != nullptr) m_pMainWnd->SendMessage(WM_CLOSE);
}
