/*
 * Searches the static tables that BEGIN_MESSAGE_MAP builds and calls the member handlers they
 * name; CCmdTarget's table holds only the end marker and has no base, so every chain ends there.
 */
#include "platform/framework/message_map.h"

#include "platform/framework/cmd_ui.h"

namespace {

const AfxMessageMapEntry kNoEntries[] = {AfxEndEntry()};

bool Matches(const AfxMessageMapEntry& entry, UINT message, UINT code, UINT id) {
    if (entry.message != message) return false;
    // Other messages match on the message alone; a WM_COMMAND needs its code and id to match too.
    return message != WM_COMMAND || (entry.code == code && entry.id == id);
}

}  // namespace

const AfxMessageMapEntry* AfxFindEntry(const AfxMessageMap* map, UINT message, UINT code, UINT id) {
    // A class's entries are searched before its base's, so a derived handler hides a base one for
    // the same message.
    for (; map != nullptr; map = map->base ? map->base() : nullptr)
        for (const AfxMessageMapEntry* entry = map->entries; entry->kind != AfxHandlerKind::kEnd;
             ++entry)
            if (Matches(*entry, message, code, id)) return entry;
    return nullptr;
}

const AfxMessageMap* CCmdTarget::GetThisMessageMap() {
    static const AfxMessageMap map = {nullptr, kNoEntries};
    return &map;
}

const AfxMessageMap* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

BOOL CCmdTarget::OnCmdMsg(UINT id, UINT code, CCmdUI* pCmdUI) {
    const AfxMessageMap* map = GetMessageMap();
    if (code == CN_UPDATE_COMMAND_UI) {
        // An update handler decides; a command handler alone means "enabled".
        if (const AfxMessageMapEntry* update =
                AfxFindEntry(map, WM_COMMAND, CN_UPDATE_COMMAND_UI, id)) {
            (this->*update->onUpdate)(pCmdUI);
            return TRUE;
        }
        // With no update handler, a command handler (code 0) means enabled; with neither, FALSE
        // lets another target answer.
        if (AfxFindEntry(map, WM_COMMAND, 0, id) == nullptr) return FALSE;
        pCmdUI->Enable(TRUE);
        return TRUE;
    }
    const AfxMessageMapEntry* entry = AfxFindEntry(map, WM_COMMAND, code, id);
    if (entry == nullptr) return FALSE;
    (this->*entry->onCommand)();
    return TRUE;
}
