#include "app/marovane_doc.h"

IMPLEMENT_DYNCREATE(CMarovaneDoc, CDocument)

// The document has nothing to store or load.
void CMarovaneDoc::Serialize(CArchive& /*ar*/) {}
