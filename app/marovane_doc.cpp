#include "app/marovane_doc.h"

IMPLEMENT_DYNCREATE(CMarovaneDoc, CDocument)

BOOL CMarovaneDoc::OnNewDocument() { return CDocument::OnNewDocument(); }

// The document has nothing to store or load.
void CMarovaneDoc::Serialize(CArchive& /*ar*/) {}
