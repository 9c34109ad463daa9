/*
 * Takes the first argument that is not a flag as the file to open, in CP932 if it converts,
 * otherwise as given.
 */
#include "platform/framework/command_line_info.h"

#include "platform/system/code_page.h"

void CCommandLineInfo::ParseParam(const char* pszParam, bool bFlag, bool /*bLast*/) {
    if (bFlag || !m_strFileName.empty()) return;
    std::string cp932;
    m_strFileName = LocaleToCp932(pszParam, &cp932) ? cp932 : pszParam;
    m_nShellCommand = FileOpen;
}
