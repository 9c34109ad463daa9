#pragma once

#include "platform/framework/document.h"

// The document: it holds no data and is never modified; it gives the caption its name.
class CMarovaneDoc : public CDocument {
    DECLARE_DYNCREATE(CMarovaneDoc)

  public:
    void Serialize(CArchive& ar) override;
};
