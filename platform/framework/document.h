#pragma once

#include <string>

#include "platform/framework/message_map.h"

class CView;

// What serialisation reads or writes a document with.
class CArchive {
  public:
    explicit CArchive(bool storing) : storing_(storing) {}
    BOOL IsStoring() const { return storing_ ? TRUE : FALSE; }

  private:
    bool storing_;
};

// A document: its title, its file, and its serialisation. Save writes the document only to a
// new file that the user names, so it never empties or replaces a file that was only opened.
class CDocument : public CCmdTarget {
  public:
    virtual BOOL OnNewDocument();
    virtual BOOL OnOpenDocument(const char* pathName);
    virtual BOOL OnSaveDocument(const char* pathName);
    virtual void DeleteContents() {}
    virtual void Serialize(CArchive& /*ar*/) {}

    void SetTitle(const char* title) { m_strTitle = title; }
    const std::string& GetTitle() const { return m_strTitle; }
    void SetPathName(const char* pathName, BOOL addToMRU = TRUE);
    const std::string& GetPathName() const { return m_strPathName; }
    void SetModifiedFlag(BOOL modified = TRUE) { m_bModified = modified; }
    BOOL IsModified() const { return m_bModified; }

    void OnFileSave();

    DECLARE_MESSAGE_MAP()

  protected:
    std::string m_strTitle;     // CP932
    std::string m_strPathName;  // CP932, as the user gave it
    BOOL m_bModified = FALSE;
};
