/*
 * Looks the window up afresh on each call; the send blocks its caller.
 */
#include "platform/win32/reader_notification.h"

namespace tolvane {

HWND find_reader_window() {
  return FindWindowA("QovExternalControl", "External Control");
}

void tell_reader_to_update(HWND reader) {
  SendMessageA(reader, WM_USER, 0, 0);
}

}  // namespace tolvane
