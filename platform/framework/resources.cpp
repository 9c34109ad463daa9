#include "platform/framework/resources.h"

#include <algorithm>

#include "platform/framework/win_app.h"

namespace {

// The resource of the table with the id; the tables are a handful of entries, so a scan.
template <typename Resource>
const Resource* FindById(const Resource* resources, int count, UINT id) {
    const Resource* end = resources + count;
    const Resource* found =
        std::find_if(resources, end, [id](const Resource& resource) { return resource.id == id; });
    return found == end ? nullptr : found;
}

// The running application's tables; empty ones before it is made and after it is gone.
const ResourceTables& Tables() {
    static const ResourceTables kNone{};
    const CWinApp* app = AfxGetApp();
    return app != nullptr ? app->Resources() : kNone;
}

}  // namespace

const ResMenu* FindMenuResource(UINT id) {
    return FindById(Tables().menus, Tables().menuCount, id);
}

const ResAccelTable* FindAccelResource(UINT id) {
    return FindById(Tables().accelTables, Tables().accelTableCount, id);
}

const ResDialog* FindDialogResource(UINT id) {
    return FindById(Tables().dialogs, Tables().dialogCount, id);
}

const ResIcon* FindIconResource(UINT id) {
    return FindById(Tables().icons, Tables().iconCount, id);
}

const char* FindStringResource(UINT id) {
    const ResourceTables& tables = Tables();
    const ResString* end = tables.strings + tables.stringCount;
    const ResString* found =
        std::lower_bound(tables.strings, end, id,
                         [](const ResString& entry, UINT wanted) { return entry.id < wanted; });
    return found != end && found->id == id ? found->text : nullptr;
}
