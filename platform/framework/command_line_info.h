#pragma once

#include <string>

// What the command line asks the application to do at start: a new document, or the named
// file opened as the document.
class CCommandLineInfo {
  public:
    enum { FileNew, FileOpen, FileNothing };

    // One argument: the first that is no option names the file to open.
    virtual void ParseParam(const char* pszParam, bool bFlag, bool bLast);
    virtual ~CCommandLineInfo() = default;

    int m_nShellCommand = FileNew;
    std::string m_strFileName;  // CP932
};
