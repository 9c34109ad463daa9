#pragma once

#include "platform/framework/runtime_class.h"
#include "platform/framework/win_types.h"

// Static message maps: each class lists the messages, commands and control notifications it
// handles in a table built by the macros below; dispatch walks the class's table, then its
// base classes'.

class CCmdTarget;
class CCmdUI;

using AfxMessageHandler = LRESULT (CCmdTarget::*)(WPARAM, LPARAM);
using AfxCommandHandler = void (CCmdTarget::*)();
using AfxUpdateHandler = void (CCmdTarget::*)(CCmdUI*);
using AfxCreateHandler = int (CCmdTarget::*)(LPCREATESTRUCT);

enum class AfxHandlerKind { kEnd, kMessage, kCommand, kUpdateUI, kCreate };

// Notification codes carried in the high word of a WM_COMMAND's wParam.
constexpr UINT BN_CLICKED = 0;
constexpr UINT EN_CHANGE = 0x0300;
// Asks a command's handlers whether the command is enabled (CCmdUI).
constexpr UINT CN_UPDATE_COMMAND_UI = 0xFFFFFFFF;

struct AfxMessageMapEntry {
    UINT message;
    UINT code;  // WM_COMMAND: the notification code (0 for menu commands and BN_CLICKED)
    UINT id;    // WM_COMMAND: the command or control id
    AfxHandlerKind kind;
    AfxMessageHandler onMessage;
    AfxCommandHandler onCommand;
    AfxUpdateHandler onUpdate;
    AfxCreateHandler onCreate;
};

struct AfxMessageMap {
    const AfxMessageMap* (*base)();
    const AfxMessageMapEntry* entries;
};

// The first entry of the map chain that handles the message (with its code and id for
// WM_COMMAND), or null.
const AfxMessageMapEntry* AfxFindEntry(const AfxMessageMap* map, UINT message, UINT code, UINT id);

constexpr AfxMessageMapEntry AfxMessageEntry(UINT message, AfxMessageHandler handler) {
    return {message, 0, 0, AfxHandlerKind::kMessage, handler, nullptr, nullptr, nullptr};
}
constexpr AfxMessageMapEntry AfxCommandEntry(UINT code, UINT id, AfxCommandHandler handler) {
    return {WM_COMMAND, code, id, AfxHandlerKind::kCommand, nullptr, handler, nullptr, nullptr};
}
constexpr AfxMessageMapEntry AfxUpdateEntry(UINT id, AfxUpdateHandler handler) {
    return {
        WM_COMMAND, CN_UPDATE_COMMAND_UI, id, AfxHandlerKind::kUpdateUI, nullptr, nullptr, handler,
        nullptr};
}
constexpr AfxMessageMapEntry AfxCreateEntry(AfxCreateHandler handler) {
    return {WM_CREATE, 0, 0, AfxHandlerKind::kCreate, nullptr, nullptr, nullptr, handler};
}
constexpr AfxMessageMapEntry AfxEndEntry() {
    return {0, 0, 0, AfxHandlerKind::kEnd, nullptr, nullptr, nullptr, nullptr};
}

// clang-format off
#define DECLARE_MESSAGE_MAP()                                \
  public:                                                    \
    static const AfxMessageMap* GetThisMessageMap();         \
    const AfxMessageMap* GetMessageMap() const override;     \
  private:

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                            \
    const AfxMessageMap* theClass::GetMessageMap() const { return GetThisMessageMap(); }  \
    const AfxMessageMap* theClass::GetThisMessageMap() {                                  \
        using ThisClass = theClass;                                                       \
        using TheBaseClass = baseClass;                                                   \
        static const AfxMessageMapEntry entries[] = {

#define ON_MESSAGE(message, handler) \
    AfxMessageEntry(message, static_cast<AfxMessageHandler>(&ThisClass::handler)),
#define ON_COMMAND(id, handler) \
    AfxCommandEntry(0, id, static_cast<AfxCommandHandler>(&ThisClass::handler)),
#define ON_UPDATE_COMMAND_UI(id, handler) \
    AfxUpdateEntry(id, static_cast<AfxUpdateHandler>(&ThisClass::handler)),
#define ON_EN_CHANGE(id, handler) \
    AfxCommandEntry(EN_CHANGE, id, static_cast<AfxCommandHandler>(&ThisClass::handler)),
#define ON_BN_CLICKED(id, handler) \
    AfxCommandEntry(BN_CLICKED, id, static_cast<AfxCommandHandler>(&ThisClass::handler)),
#define ON_WM_CREATE() \
    AfxCreateEntry(static_cast<AfxCreateHandler>(&ThisClass::OnCreate)),

#define END_MESSAGE_MAP()                                                                 \
            AfxEndEntry()};                                                               \
        static const AfxMessageMap map = {&TheBaseClass::GetThisMessageMap, entries};     \
        return &map;                                                                      \
    }
// clang-format on

// The root of every class that handles messages or commands.
class CCmdTarget : public CObject {
  public:
    static const AfxMessageMap* GetThisMessageMap();
    virtual const AfxMessageMap* GetMessageMap() const;

    // Offers a command (code 0), a control notification, or an update request
    // (CN_UPDATE_COMMAND_UI with pCmdUI) to this object's map. True when it was handled.
    virtual BOOL OnCmdMsg(UINT id, UINT code, CCmdUI* pCmdUI);
};
