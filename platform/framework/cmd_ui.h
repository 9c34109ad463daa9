#pragma once

#include "platform/framework/win_types.h"

// Asks the command routing how a menu item or an accelerator's command stands: enabled,
// checked. A command that no handler takes stays disabled.
class CCmdUI {
  public:
    explicit CCmdUI(UINT id) : m_nID(id) {}

    void Enable(BOOL on = TRUE) {
        enabled_ = on != FALSE;
        handled_ = true;
    }
    void SetCheck(int check = 1) { checked_ = check != 0; }

    UINT m_nID;

    bool IsEnabled() const { return enabled_; }
    bool IsChecked() const { return checked_; }
    bool WasHandled() const { return handled_; }

  private:
    bool enabled_ = false;
    bool checked_ = false;
    bool handled_ = false;
};
