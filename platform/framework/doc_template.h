#pragma once

#include <memory>

#include "platform/framework/message_map.h"
#include "platform/framework/runtime_class.h"

class CDocument;
class CFrameWnd;

// The single-document template: one document, one frame and its view, created from their
// classes when the first document is made and reused for every later one.
class CSingleDocTemplate : public CCmdTarget {
  public:
    CSingleDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass,
                       const CRuntimeClass* pFrameClass, const CRuntimeClass* pViewClass);
    ~CSingleDocTemplate() override;

    // A new document (path null) or the named file as the document. Null when that failed.
    CDocument* OpenDocumentFile(const char* lpszPathName, BOOL bMakeVisible = TRUE);
    CDocument* GetDocument() const { return m_pOnlyDoc.get(); }
    CFrameWnd* GetFrame() const { return m_pFrame.get(); }

  private:
    bool CreateDocumentAndFrame();
    void InitialUpdateFrame(BOOL bMakeVisible);
    void SetDefaultTitle();

    UINT m_nIDResource;
    const CRuntimeClass* m_pDocClass;
    const CRuntimeClass* m_pFrameClass;
    const CRuntimeClass* m_pViewClass;
    // The frame is declared after the document so that it goes first: its view points to the
    // document.
    std::unique_ptr<CDocument> m_pOnlyDoc;
    std::unique_ptr<CFrameWnd> m_pFrame;
};
