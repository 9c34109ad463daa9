/*
 * Gives a document its new, open and save steps and its file-save command. Open and save map the
 * name to a local path, open the file there, and run Serialize with a loading or storing CArchive.
 * The save command asks for a name, never overwrites an existing file, and reports why a save
 * failed.
 */
#include "platform/framework/document.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/framework/afx_ids.h"
#include "platform/framework/message_box.h"
#include "platform/framework/prompt.h"
#include "platform/framework/resources.h"
#include "platform/framework/win_app.h"
#include "platform/system/cp932_chars.h"
#include "platform/system/file_io.h"
#include "platform/system/path_mapping.h"

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
ON_COMMAND(ID_FILE_SAVE, OnFileSave)
END_MESSAGE_MAP()

namespace {

// The file part of a name: what follows the last "\" or "/".
std::string TitleOf(const std::string& pathName) {
    size_t start = 0;
    // The walk steps over whole CP932 characters. Example: for dir\a.txt, start becomes 4 and the
    // title is a.txt.
    for (size_t at = 0; at < pathName.size(); at += Cp932CharLength(pathName, at)) {
        const char c = pathName[at];  // a trail byte 0x5C is never looked at
        if (Cp932CharLength(pathName, at) == 1 && (c == '\\' || c == '/')) start = at + 1;
    }
    return pathName.substr(start);
}

}  // namespace

BOOL CDocument::OnNewDocument() {
    DeleteContents();
    m_strPathName.clear();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(const char* pathName) {
    std::string path;
    if (!MapPath(pathName, &path)) return FALSE;
    const int fd = OpenRetrying(path.c_str(), O_RDONLY);
    if (fd < 0) return FALSE;
    close(fd);
    // Contents are dropped only after the open succeeded, so a file that cannot be opened leaves
    // the document as it was.
    DeleteContents();
    CArchive loading(false);
    Serialize(loading);
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(const char* pathName) {
    std::string path;
    if (!MapPath(pathName, &path)) return FALSE;
    // O_EXCL: a file that exists is never emptied or replaced.
    const int fd = OpenRetrying(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, kNewFileMode);
    if (fd < 0) return FALSE;
    CArchive storing(true);
    Serialize(storing);
    const bool closed = close(fd) == 0;
    if (closed) SetModifiedFlag(FALSE);
    return closed ? TRUE : FALSE;
}

void CDocument::SetPathName(const char* pathName, BOOL addToMRU) {
    m_strPathName = pathName;
    SetTitle(TitleOf(m_strPathName).c_str());
    if (addToMRU) AfxGetApp()->AddToRecentFileList(pathName);
}

void CDocument::OnFileSave() {
    std::string name;
    if (!AfxPromptForFileName(FindStringResource(AFX_IDS_SAVEFILE), &name)) return;
    if (OnSaveDocument(name.c_str())) {
        SetPathName(name.c_str());
        return;
    }
    char message[600];
    // errno is read right after the failed save. EEXIST, which the O_EXCL open sets for an
    // existing file, selects the file-exists message.
    const bool exists = errno == EEXIST;
    const char* format =
        FindStringResource(exists ? AFX_IDP_FILE_EXISTS : AFX_IDP_FAILED_TO_SAVE_DOC);
    std::snprintf(message, sizeof message, format != nullptr ? format : "%s", name.c_str());
    AfxMessageBox(message);
}
