#pragma once

#include "app/run_settings.h"
#include "platform/framework/document.h"

// The document: it holds the run settings that the form edits, stores nothing and is never
// modified; it gives the caption its name. New and Open keep it, and so the settings that the
// form does not reset.
class CMarovaneDoc : public CDocument {
    DECLARE_DYNCREATE(CMarovaneDoc)

  public:
    void Serialize(CArchive& ar) override;

    RunSettings& GetRunSettings() { return m_runSettings; }

  private:
    RunSettings m_runSettings;
};
