/*
 * Drives other Windows programs from outside: it starts them, finds their windows, feeds them
 * input and reads back what their controls show. A process id narrows the window search to one
 * program, and the handle found is what the input and reading functions take. Input is posted, so
 * these calls return before the target has handled it, and a caller has to poll for the effect,
 * for example with wait_until. FakeReader is the receiving side: a window on its own thread that
 * logs incoming messages under a mutex shared with the test thread.
 */
#include "shell/test_driver.h"

#include <commctrl.h>

#include <cstring>
#include <future>

namespace tolvane::testing {

std::string program_beside(const std::string& name) {
  char buffer[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
  const std::string path(buffer, length);
  // The + 1 keeps the backslash: "C:\out\driver.exe" with name "app.exe" gives "C:\out\app.exe".
  return path.substr(0, path.find_last_of('\\') + 1) + name;
}

Program::Program(const std::string& program, const std::string& arguments,
                 const std::string& directory, const std::string& output_path) {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  HANDLE output = nullptr;
  if (!output_path.empty()) {
    // A child can only use the handle if it is marked inheritable here and CreateProcessA is also
    // told to inherit, which happens only when there is an output file.
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    output = CreateFileA(output_path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited,
                         CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = output;
    startup.hStdError = output;
  }
  // The quotes keep a program path with spaces together as the child's first argument. The
  // arguments are appended as given, so the caller quotes them where needed.
  std::string command_line = "\"" + program + "\"";
  if (!arguments.empty()) command_line += " " + arguments;
  PROCESS_INFORMATION process{};
  if (CreateProcessA(program.c_str(), command_line.data(), nullptr, nullptr, output != nullptr, 0,
                     nullptr, directory.c_str(), &startup, &process)) {
    CloseHandle(process.hThread);
    process_ = process.hProcess;
    id_ = process.dwProcessId;
  }
  // The child holds its own inherited copy, so closing ours does not cut off its output.
  if (output != nullptr) CloseHandle(output);
}

Program::~Program() {
  if (process_ == nullptr) return;
  if (running()) kill();
  CloseHandle(process_);
}

// Returns the exit code, or STILL_ACTIVE both when the timeout passes first and when no process
// was started.
DWORD Program::wait(std::chrono::milliseconds timeout) {
  if (process_ == nullptr) return STILL_ACTIVE;
  WaitForSingleObject(process_, static_cast<DWORD>(timeout.count()));
  DWORD code = STILL_ACTIVE;
  GetExitCodeProcess(process_, &code);
  return code;
}

bool Program::running() {
  return process_ != nullptr && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT;
}

void Program::kill() {
  TerminateProcess(process_, 99);
  // TerminateProcess only begins the ending, so this waits up to ten seconds for the process to be
  // gone.
  WaitForSingleObject(process_, 10000);
}

// Tests the condition before the clock, so even a zero timeout tries it once, and a condition that
// comes true during the last sleep still counts.
bool wait_until(const std::function<bool()>& found, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (found()) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    Sleep(10);
  }
}

namespace {

struct WindowSearch {
  DWORD process_id;
  const std::string* class_name;
  const std::string* title;
  HWND found = nullptr;
};

std::string class_of(HWND window) {
  char name[256];
  const int length = GetClassNameA(window, name, sizeof name);
  return std::string(name, length > 0 ? static_cast<std::size_t>(length) : 0);
}

// Returning TRUE continues the enumeration and FALSE ends it at the first match. Owner and class
// are compared first because window_text sends a message to the window and can wait seconds on a
// slow one.
BOOL CALLBACK match_window(HWND window, LPARAM lparam) {
  auto* search = reinterpret_cast<WindowSearch*>(lparam);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != search->process_id || class_of(window) != *search->class_name) return TRUE;
  if (window_text(window) != *search->title) return TRUE;
  search->found = window;
  return FALSE;
}

BOOL CALLBACK collect_static(HWND window, LPARAM lparam) {
  auto* texts = reinterpret_cast<std::vector<std::string>*>(lparam);
  if (class_of(window) == "Static") {
    const std::string text = window_text(window);
    if (!text.empty()) texts->push_back(text);
  }
  return TRUE;
}

}  // namespace

HWND find_window(DWORD process_id, const std::string& class_name, const std::string& title) {
  WindowSearch search{process_id, &class_name, &title};
  EnumWindows(match_window, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND wait_for_window(DWORD process_id, const std::string& class_name, const std::string& title,
                     std::chrono::milliseconds timeout) {
  HWND found = nullptr;
  wait_until([&] { return (found = find_window(process_id, class_name, title)) != nullptr; },
             timeout);
  return found;
}

// Each message gives up after five seconds or on a hung window, and the result is then empty, just
// as for a window without text.
std::string window_text(HWND window) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutA(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length))
    return {};
  // The reported length leaves out the terminating null, which WM_GETTEXT also writes: "abc"
  // reports 3, needs 4 bytes, and is cut back to the 3 copied.
  std::string text(length + 1, '\0');
  DWORD_PTR copied = 0;
  if (!SendMessageTimeoutA(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                           SMTO_ABORTIFHUNG, 5000, &copied))
    return {};
  text.resize(copied);
  return text;
}

std::vector<std::string> static_texts(HWND dialog) {
  std::vector<std::string> texts;
  EnumChildWindows(dialog, collect_static, reinterpret_cast<LPARAM>(&texts));
  return texts;
}

void type_text(HWND control, const std::string& text) {
  // Without the unsigned cast, a character above 127 would be sign-extended into a huge WPARAM.
  for (char c : text) PostMessageA(control, WM_CHAR, static_cast<unsigned char>(c), 1);
}

void press_key(HWND control, WPARAM virtual_key) {
  // Bits 16 to 23 carry the scan code and the low word the repeat count. Key-up also sets bits 30
  // and 31: was down, now released. For Enter, scan code 0x1C, that makes 0x001C0001 and then
  // 0xC01C0001.
  const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyA(static_cast<UINT>(virtual_key), 0)) << 16;
  PostMessageA(control, WM_KEYDOWN, virtual_key, scan | 1);
  PostMessageA(control, WM_KEYUP, virtual_key, scan | 1 | (LPARAM{3} << 30));
}

void press_mnemonic(HWND control, char letter) {
  // Bit 29: the Alt key is down.
  PostMessageA(control, WM_SYSCHAR, static_cast<unsigned char>(letter), 1 | (LPARAM{1} << 29));
}

// Posting keeps the caller free even if the button's handler opens a modal dialog.
void click(HWND button) {
  PostMessageA(button, BM_CLICK, 0, 0);
}

// GetFocus would only report on the calling thread's own queue, so the window's thread is asked
// for instead.
HWND focus_of(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
  return info.hwndFocus;
}

FakeReader::FakeReader() {
  std::promise<void> ready;
  std::future<void> made = ready.get_future();
  // The window must be created on the thread that runs the loop, because Windows delivers its
  // messages there. The constructor waits until it exists, so a test can look for it at once.
  thread_ = std::thread([this, &ready] {
    WNDCLASSA window_class{};
    window_class.lpfnWndProc = window_proc;
    window_class.hInstance = GetModuleHandleA(nullptr);
    window_class.lpszClassName = "QovExternalControl";
    RegisterClassA(&window_class);  // already registered by an earlier reader: as good
    window_ = CreateWindowA("QovExternalControl", "External Control", WS_OVERLAPPEDWINDOW, 0, 0,
                            100, 100, nullptr, nullptr, GetModuleHandleA(nullptr), this);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Recording begins only now, which keeps the messages of window creation out of the log.
      recording_ = true;
    }
    ready.set_value();
    run();
  });
  made.wait();
}

FakeReader::~FakeReader() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Switched off before WM_CLOSE so that the shutdown messages are not logged. Closing destroys
    // the window, WM_DESTROY posts the quit message, run() returns, and join() can finish.
    recording_ = false;
  }
  PostMessageA(window_, WM_CLOSE, 0, 0);
  thread_.join();
}

std::vector<FakeReader::Received> FakeReader::received() {
  std::lock_guard<std::mutex> lock(mutex_);
  return received_;
}

void FakeReader::run() {
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

LRESULT CALLBACK FakeReader::window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lparam);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  // Null for messages that arrive before WM_NCCREATE has stored the pointer; those go straight to
  // the default handling.
  auto* reader = reinterpret_cast<FakeReader*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (reader != nullptr) {
    // The lock ends with this block, before DefWindowProcA, which can re-enter this procedure, as
    // when WM_CLOSE leads to WM_DESTROY. The last field logged tells messages sent from another
    // thread from posted ones.
    std::lock_guard<std::mutex> lock(reader->mutex_);
    if (reader->recording_)
      reader->received_.push_back(
          {message, wparam, lparam, (InSendMessageEx(nullptr) & ISMEX_SEND) != 0});
  }
  if (message == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcA(window, message, wparam, lparam);
}

}  // namespace tolvane::testing

namespace tolvane::testing {

namespace {

// Memory in another process for a message that carries a pointer.
class RemoteMemory {
 public:
  // Windows translates pointers between processes for WM_GETTEXT but not for list-view and
  // tree-view messages, so their structures must lie in the target's own memory. Check ok() before
  // using the block.
  RemoteMemory(HWND window, std::size_t size) : size_(size) {
    DWORD id = 0;
    GetWindowThreadProcessId(window, &id);
    process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, id);
    if (process_ != nullptr)
      address_ = VirtualAllocEx(process_, nullptr, size, MEM_COMMIT, PAGE_READWRITE);
  }
  ~RemoteMemory() {
    if (address_ != nullptr) VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
    if (process_ != nullptr) CloseHandle(process_);
  }
  RemoteMemory(const RemoteMemory&) = delete;
  RemoteMemory& operator=(const RemoteMemory&) = delete;
  bool ok() const { return address_ != nullptr; }
  char* at(std::size_t offset) const { return static_cast<char*>(address_) + offset; }
  void write(std::size_t offset, const void* data, std::size_t size) {
    WriteProcessMemory(process_, at(offset), data, size, nullptr);
  }
  void read(std::size_t offset, void* data, std::size_t size) {
    ReadProcessMemory(process_, at(offset), data, size, nullptr);
  }

 private:
  HANDLE process_ = nullptr;
  void* address_ = nullptr;
  std::size_t size_;
};

constexpr std::size_t kTextRoom = 512;

}  // namespace

// The remote block holds the item structure first and the text room right after it, so pszText is
// an address valid in the target, not here. Text is limited to 511 characters plus the null. Fresh
// remote pages are zeroed, so an unanswered request reads as empty.
std::string list_view_text(HWND list, int row, int column) {
  RemoteMemory memory(list, sizeof(LVITEMA) + kTextRoom);
  if (!memory.ok()) return {};
  LVITEMA item{};
  item.iSubItem = column;
  item.pszText = memory.at(sizeof(LVITEMA));
  item.cchTextMax = static_cast<int>(kTextRoom);
  memory.write(0, &item, sizeof item);
  DWORD_PTR length = 0;
  SendMessageTimeoutA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(row),
                      reinterpret_cast<LPARAM>(memory.at(0)), SMTO_ABORTIFHUNG, 5000, &length);
  std::string text(kTextRoom, '\0');
  memory.read(sizeof(LVITEMA), text.data(), kTextRoom);
  text.resize(std::strlen(text.c_str()));
  return text;
}

// Searching from -1 includes row 0. Gives the first selected row, or -1 when none is selected.
int list_view_selection(HWND list) {
  return static_cast<int>(
      SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

std::string tree_view_selection(HWND tree) {
  // This message carries no pointer, so remote memory is needed only for the second step, fetching
  // the text of the item found.
  const auto selected = SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CARET, 0);
  if (selected == 0) return {};
  RemoteMemory memory(tree, sizeof(TVITEMA) + kTextRoom);
  if (!memory.ok()) return {};
  TVITEMA item{};
  item.mask = TVIF_TEXT;
  item.hItem = reinterpret_cast<HTREEITEM>(selected);
  item.pszText = memory.at(sizeof(TVITEMA));
  item.cchTextMax = static_cast<int>(kTextRoom);
  memory.write(0, &item, sizeof item);
  SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(memory.at(0)));
  std::string text(kTextRoom, '\0');
  memory.read(sizeof(TVITEMA), text.data(), kTextRoom);
  text.resize(std::strlen(text.c_str()));
  return text;
}

// A button carries its own caption. Other controls take the text of the sibling just before them
// in Z-order, if that is a Static, so the result depends on the order in which the dialog creates
// its controls.
std::string control_label(HWND control) {
  if (class_of(control) == "Button") return window_text(control);
  HWND before = GetWindow(control, GW_HWNDPREV);
  return before != nullptr && class_of(before) == "Static" ? window_text(before) : std::string();
}

}  // namespace tolvane::testing
