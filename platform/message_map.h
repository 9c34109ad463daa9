#pragma once

#include "platform/win_types.h"

// Static message maps: each class lists the messages and commands it handles in a table
// built by the macros below; dispatch walks the class's table, then its base classes'.

class CCmdTarget;

using AfxMessageHandler = LRESULT (CCmdTarget::*)(WPARAM, LPARAM);
using AfxCommandHandler = void (CCmdTarget::*)();
using AfxCreateHandler = int (CCmdTarget::*)(LPCREATESTRUCT);

enum class AfxHandlerKind { kEnd, kMessage, kCommand, kCreate };

struct AfxMessageMapEntry {
    UINT message;
    UINT id;  // the command id of a WM_COMMAND entry
    AfxHandlerKind kind;
    AfxMessageHandler onMessage;
    AfxCommandHandler onCommand;
    AfxCreateHandler onCreate;
};

struct AfxMessageMap {
    const AfxMessageMap* (*base)();
    const AfxMessageMapEntry* entries;
};

// The first entry of the map chain that handles the message (and command id), or null.
const AfxMessageMapEntry* AfxFindEntry(const AfxMessageMap* map, UINT message, UINT id);

constexpr AfxMessageMapEntry AfxMessageEntry(UINT message, AfxMessageHandler handler) {
    return {message, 0, AfxHandlerKind::kMessage, handler, nullptr, nullptr};
}
constexpr AfxMessageMapEntry AfxCommandEntry(UINT id, AfxCommandHandler handler) {
    return {WM_COMMAND, id, AfxHandlerKind::kCommand, nullptr, handler, nullptr};
}
constexpr AfxMessageMapEntry AfxCreateEntry(AfxCreateHandler handler) {
    return {WM_CREATE, 0, AfxHandlerKind::kCreate, nullptr, nullptr, handler};
}
constexpr AfxMessageMapEntry AfxEndEntry() {
    return {0, 0, AfxHandlerKind::kEnd, nullptr, nullptr, nullptr};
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
    AfxCommandEntry(id, static_cast<AfxCommandHandler>(&ThisClass::handler)),
#define ON_WM_CREATE() \
    AfxCreateEntry(static_cast<AfxCreateHandler>(&ThisClass::OnCreate)),

#define END_MESSAGE_MAP()                                                                 \
            AfxEndEntry()};                                                               \
        static const AfxMessageMap map = {&TheBaseClass::GetThisMessageMap, entries};     \
        return &map;                                                                      \
    }
// clang-format on

// The root of every class that handles messages or commands.
class CCmdTarget {
  public:
    virtual ~CCmdTarget() = default;

    static const AfxMessageMap* GetThisMessageMap();
    virtual const AfxMessageMap* GetMessageMap() const;

    // Runs the handler of a command in this object's map. True when there was one.
    virtual bool OnCmdMsg(UINT id);
};
