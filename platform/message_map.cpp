/*
 * Looks up message handlers. A class's table is searched first, then each base class's table in
 * turn, up to CCmdTarget, whose table is empty and has no base. A command found this way is run on
 * the object itself.
 */
#include "platform/message_map.h"

namespace {

const AfxMessageMapEntry kNoEntries[] = {AfxEndEntry()};

bool Matches(const AfxMessageMapEntry& entry, UINT message, UINT id) {
    // For messages other than WM_COMMAND the id is ignored, so one entry serves every WM_SIZE, for
    // example.
    return entry.message == message && (message != WM_COMMAND || entry.id == id);
}

}  // namespace

const AfxMessageMapEntry* AfxFindEntry(const AfxMessageMap* map, UINT message, UINT id) {
    // The root map's base is null, which ends the walk.
    for (; map != nullptr; map = map->base ? map->base() : nullptr)
        for (const AfxMessageMapEntry* entry = map->entries; entry->kind != AfxHandlerKind::kEnd;
             ++entry)
            if (Matches(*entry, message, id)) return entry;
    return nullptr;
}

const AfxMessageMap* CCmdTarget::GetThisMessageMap() {
    static const AfxMessageMap map = {nullptr, kNoEntries};
    return &map;
}

const AfxMessageMap* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

bool CCmdTarget::OnCmdMsg(UINT id) {
    const AfxMessageMapEntry* entry = AfxFindEntry(GetMessageMap(), WM_COMMAND, id);
    if (entry == nullptr) return false;
    (this->*entry->onCommand)();
    return true;
}
