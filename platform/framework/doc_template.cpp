/*
 * Keeps the one document and frame of a single-document application. The first OpenDocumentFile
 * creates both from their runtime classes and loads the frame with a create context that names the
 * view class and the new document. Later calls reuse them and only renew the document's contents
 * and title. After that, the view gets its initial update and the frame retitles itself and may be
 * shown.
 */
#include "platform/framework/doc_template.h"

#include "platform/framework/afx_ids.h"
#include "platform/framework/document.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/message_box.h"
#include "platform/framework/resources.h"
#include "platform/framework/view.h"
#include "platform/framework/win_app.h"
#include "platform/framework/window_styles.h"

CSingleDocTemplate::CSingleDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass,
                                       const CRuntimeClass* pFrameClass,
                                       const CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource),
      m_pDocClass(pDocClass),
      m_pFrameClass(pFrameClass),
      m_pViewClass(pViewClass) {}

CSingleDocTemplate::~CSingleDocTemplate() = default;

bool CSingleDocTemplate::CreateDocumentAndFrame() {
    std::unique_ptr<CDocument> document = CreateObjectAs<CDocument>(m_pDocClass);
    std::unique_ptr<CFrameWnd> frame = CreateObjectAs<CFrameWnd>(m_pFrameClass);
    // If either object cannot be created, the call returns false and keeps nothing; the
    // unique_ptrs free whatever was made.
    if (document == nullptr || frame == nullptr) return false;
    CCreateContext context;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pCurrentDoc = document.get();
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context))
        return false;
    // Kept only once both exist, so that a later attempt starts afresh.
    m_pOnlyDoc = std::move(document);
    m_pFrame = std::move(frame);
    // The frame becomes the main window only after LoadFrame has succeeded.
    AfxGetApp()->m_pMainWnd = m_pFrame.get();
    return true;
}

CDocument* CSingleDocTemplate::OpenDocumentFile(const char* lpszPathName, BOOL bMakeVisible) {
    // Only the first call creates the objects. After a failure m_pOnlyDoc stays null, so the next
    // call tries again.
    if (m_pOnlyDoc == nullptr && !CreateDocumentAndFrame()) return nullptr;
    if (lpszPathName == nullptr) {
        SetDefaultTitle();
        if (!m_pOnlyDoc->OnNewDocument()) return nullptr;
    } else {
        if (!m_pOnlyDoc->OnOpenDocument(lpszPathName)) {
            AfxMessageBox(FindStringResource(AFX_IDP_FAILED_TO_OPEN_DOC));
            return nullptr;
        }
        m_pOnlyDoc->SetPathName(lpszPathName);
    }
    InitialUpdateFrame(bMakeVisible);
    return m_pOnlyDoc.get();
}

void CSingleDocTemplate::SetDefaultTitle() {
    const char* untitled = FindStringResource(AFX_IDS_UNTITLED);
    // A missing string resource gives an empty title rather than a null pointer.
    m_pOnlyDoc->SetTitle(untitled != nullptr ? untitled : "");
}

void CSingleDocTemplate::InitialUpdateFrame(BOOL bMakeVisible) {
    if (CView* view = m_pFrame->GetActiveView()) view->OnInitialUpdate();
    m_pFrame->OnUpdateFrameTitle();
    if (bMakeVisible) m_pFrame->ShowWindow(SW_SHOW);
}
