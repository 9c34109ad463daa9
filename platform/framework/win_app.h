#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/framework/message_map.h"
#include "platform/system/profile.h"

class CWnd;
class CDocument;
class CSingleDocTemplate;
class CCommandLineInfo;
struct ResourceTables;

// The application: one object for the program, made before main runs. It builds the main
// window in InitInstance, runs the message loop, and keeps the framework's profile. It is made
// with the program's resources, which the framework's lookups read while it lives.
class CWinApp : public CCmdTarget {
  public:
    explicit CWinApp(const ResourceTables& resources, const char* lpszAppName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitInstance() { return TRUE; }
    // Delivers keys and messages until the main window closes; returns the exit code.
    virtual int Run();
    virtual int ExitInstance();

    void SetRegistryKey(const char* lpszRegistryKey);
    // Reads the profile: the recent-file list of up to nMaxMRU entries.
    void LoadStdProfileSettings(UINT nMaxMRU = 4);
    // Windows' three-dimensional controls; nothing to do in a terminal.
    void Enable3dControlsStatic() {}
    void AddDocTemplate(CSingleDocTemplate* pTemplate);
    void ParseCommandLine(CCommandLineInfo& rCmdInfo);
    BOOL ProcessShellCommand(CCommandLineInfo& rCmdInfo);

    virtual CDocument* OpenDocumentFile(const char* lpszFileName);
    void AddToRecentFileList(const char* lpszPathName);
    const std::vector<std::string>& RecentFiles() const { return m_recentFiles; }
    std::string ProfileFile() const;
    const ResourceTables& Resources() const { return m_resources; }

    void OnFileNew();
    void OnFileOpen();
    void OnAppExit();

    CWnd* m_pMainWnd = nullptr;
    std::string m_pszAppName;      // CP932
    std::string m_pszRegistryKey;  // CP932
    int m_argc = 0;
    char** m_argv = nullptr;

    DECLARE_MESSAGE_MAP()

  private:
    void SaveStdProfileSettings();

    const ResourceTables& m_resources;

    std::unique_ptr<CSingleDocTemplate> m_pDocTemplate;
    std::vector<std::string> m_recentFiles;
    UINT m_nMaxMRU = 0;
    Profile m_profile;
};

CWinApp* AfxGetApp();
