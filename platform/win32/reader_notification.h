// The running reader's external control window, and the one message that tells the reader to
// load its settings again. The console program and the windowed shell both tell the reader this
// way, and only these two include this header.
#pragma once

#include <windows.h>

namespace tolvane {

// The reader's external control window (class "QovExternalControl", title "External Control"),
// or nullptr when the reader is not running.
HWND find_reader_window();

// Sends the window WM_USER with wParam 0 and lParam 0, and waits until the reader has handled it.
// Nothing else is sent, and the answer is not used.
void tell_reader_to_update(HWND reader);

}  // namespace tolvane
