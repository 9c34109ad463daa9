#include "platform/framework/resources.h"

#include <algorithm>

namespace {

// The resource of the table with the id; the tables are a handful of entries, so a scan.
template <typename Resource>
const Resource* FindById(const Resource* resources, int count, UINT id) {
    const Resource* end = resources + count;
    const Resource* found =
        std::find_if(resources, end, [id](const Resource& resource) { return resource.id == id; });
    return found == end ? nullptr : found;
}

}  // namespace

const ResMenu* FindMenuResource(UINT id) {
    return FindById(g_resources.menus, g_resources.menuCount, id);
}

const ResAccelTable* FindAccelResource(UINT id) {
    return FindById(g_resources.accelTables, g_resources.accelTableCount, id);
}

const ResDialog* FindDialogResource(UINT id) {
    return FindById(g_resources.dialogs, g_resources.dialogCount, id);
}

const ResIcon* FindIconResource(UINT id) {
    return FindById(g_resources.icons, g_resources.iconCount, id);
}

const char* FindStringResource(UINT id) {
    const ResString* end = g_resources.strings + g_resources.stringCount;
    const ResString* found =
        std::lower_bound(g_resources.strings, end, id,
                         [](const ResString& entry, UINT wanted) { return entry.id < wanted; });
    return found != end && found->id == id ? found->text : nullptr;
}
