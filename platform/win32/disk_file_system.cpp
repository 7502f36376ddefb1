// The disk as Windows gives it. Names are passed to the system in the program's code page, as
// the command line gives them.
#include "platform/disk_file_system.h"

#include <windows.h>
// After windows.h, which it needs.
#include <aclapi.h>

#include <cstdio>

#include "base/paths.h"

namespace tolvane {

namespace {

class DiskFile : public OpenFile {
 public:
  explicit DiskFile(HANDLE handle) : handle_(handle) {}
  ~DiskFile() override {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }

  std::ptrdiff_t read(void* buffer, std::size_t size) override {
    DWORD got = 0;
    const DWORD wanted = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
    if (!ReadFile(handle_, buffer, wanted, &got, nullptr)) return -1;
    return static_cast<std::ptrdiff_t>(got);
  }

  std::size_t write(const void* data, std::size_t size) override {
    std::size_t total = 0;
    const char* in = static_cast<const char*>(data);
    while (total < size) {
      const std::size_t left = size - total;
      const DWORD wanted = left > 0x40000000 ? 0x40000000 : static_cast<DWORD>(left);
      DWORD put = 0;
      if (!WriteFile(handle_, in + total, wanted, &put, nullptr) || put == 0) break;
      total += put;
    }
    return total;
  }

  bool rewind() override {
    LARGE_INTEGER start{};
    return SetFilePointerEx(handle_, start, nullptr, FILE_BEGIN) != 0;
  }
  bool sync() override { return FlushFileBuffers(handle_) != 0; }
  bool close() override {
    HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    return handle == INVALID_HANDLE_VALUE || CloseHandle(handle) != 0;
  }
  std::string identity() override {
    BY_HANDLE_FILE_INFORMATION info;
    if (handle_ == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(handle_, &info)) return {};
    char text[32];
    std::snprintf(text, sizeof text, "%08lx-%08lx%08lx",
                  static_cast<unsigned long>(info.dwVolumeSerialNumber),
                  static_cast<unsigned long>(info.nFileIndexHigh),
                  static_cast<unsigned long>(info.nFileIndexLow));
    return text;
  }

 private:
  HANDLE handle_;
};

// Other programs may read, write, rename and remove a file while the job has it open, as they
// may on other systems.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Opens a file that must be an ordinary file on a disk: no directory, device or pipe.
HANDLE open_regular(const std::string& path, DWORD access) {
  HANDLE handle = CreateFileA(path.c_str(), access, kShareAll, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return handle;
  BY_HANDLE_FILE_INFORMATION info;
  if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    CloseHandle(handle);
    return INVALID_HANDLE_VALUE;
  }
  return handle;
}

// Files the file search leaves out: directories, hidden and system files, devices, and names
// beginning with "." (the temporary files of a set file being written).
bool left_out(const WIN32_FIND_DATAA& entry) {
  constexpr DWORD kLeftOut = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN |
                             FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DEVICE;
  return (entry.dwFileAttributes & kLeftOut) != 0 || entry.cFileName[0] == '\0' ||
         entry.cFileName[0] == '.';
}

}  // namespace

std::string DiskFileSystem::current_directory() {
  char buffer[MAX_PATH + 1];
  const DWORD length = GetCurrentDirectoryA(sizeof buffer, buffer);
  if (length > 0 && length < sizeof buffer) return std::string(buffer, length);
  // A longer directory than the buffer holds.
  if (length >= sizeof buffer) {
    std::string longer(length, '\0');
    const DWORD got = GetCurrentDirectoryA(length, longer.data());
    if (got > 0 && got < length) {
      longer.resize(got);
      return longer;
    }
  }
  return ".";
}

std::vector<FoundFile> DiskFileSystem::find_files(const std::string& directory,
                                                  const std::string& pattern) {
  std::vector<FoundFile> found;
  // Every entry is listed and matched here by its own name, so that the pattern means the same
  // as on every other system (the system's own matching would take the short names too).
  WIN32_FIND_DATAA entry;
  HANDLE search = FindFirstFileExA((directory + "*").c_str(), FindExInfoBasic, &entry,
                                   FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (search == INVALID_HANDLE_VALUE) return found;
  do {
    if (left_out(entry) || !search_finds(pattern, entry.cFileName)) continue;
    std::uint64_t size =
        (static_cast<std::uint64_t>(entry.nFileSizeHigh) << 32) | entry.nFileSizeLow;
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
      // A link: what it points at decides, and gives the size.
      WIN32_FILE_ATTRIBUTE_DATA target;
      if (!GetFileAttributesExA((directory + entry.cFileName).c_str(), GetFileExInfoStandard,
                                &target) ||
          (target.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        continue;
      size = (static_cast<std::uint64_t>(target.nFileSizeHigh) << 32) | target.nFileSizeLow;
    }
    found.push_back({entry.cFileName, size});
  } while (FindNextFileA(search, &entry));
  FindClose(search);
  sort_in_search_order(found);
  keep_named_file(pattern, found);
  return found;
}

std::unique_ptr<OpenFile> DiskFileSystem::open(const std::string& path, OpenMode mode) {
  HANDLE handle =
      open_regular(path, mode == OpenMode::read ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE);
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  return std::make_unique<DiskFile>(handle);
}

std::unique_ptr<OpenFile> DiskFileSystem::create_temporary(const std::string& directory,
                                                           std::string& path,
                                                           FileFailure& failure) {
  failure = FileFailure::failed;
  for (int attempt = 0; attempt < 100; ++attempt) {
    path = directory + temporary_names_.next();
    // The file search leaves out names beginning with "."; CREATE_NEW never takes a name that
    // something has. The open handle is the job's hold on the file: no other job can open it
    // for itself alone (and so remove it as left behind) while the handle is open, and the
    // handle lets the file be moved to its name while it is still open.
    HANDLE handle = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
      failure = FileFailure::none;
      return std::make_unique<DiskFile>(handle);
    }
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) continue;
    if (error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT)
      failure = FileFailure::refused;
    break;
  }
  path.clear();
  return nullptr;
}

std::vector<std::string> DiskFileSystem::remove_stale_temporaries(const std::string& directory) {
  std::vector<std::string> removed;
  WIN32_FIND_DATAA entry;
  HANDLE search = FindFirstFileExA((directory + ".tolvane-*").c_str(), FindExInfoBasic, &entry,
                                   FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return removed;
  do {
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ||
        !is_temporary_name(entry.cFileName))
      continue;
    const std::string path = directory + entry.cFileName;
    // Opened for this job alone, which fails while a living job has it open; closing the
    // handle then removes it.
    HANDLE handle = CreateFileA(path.c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                                FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) continue;
    CloseHandle(handle);
    removed.push_back(path);
  } while (FindNextFileA(search, &entry));
  FindClose(search);
  return removed;
}

std::string DiskFileSystem::recovery_directory() {
  // The user's local application data, which stays on this machine.
  char buffer[MAX_PATH + 1];
  const DWORD length = GetEnvironmentVariableA("LOCALAPPDATA", buffer, sizeof buffer);
  if (length == 0 || length >= sizeof buffer) return {};
  std::string directory(buffer, length);
  while (!directory.empty() && (directory.back() == '\\' || directory.back() == '/'))
    directory.pop_back();
  return directory + "\\Tolvane\\";
}

namespace {

// Whether the folder of the recovery files is a folder itself, not a link to one elsewhere. The
// user's local application data is the user's own: its permissions are the system's.
bool trusted_private_folder(const std::string& folder, std::string& distrust) {
  const DWORD attributes = GetFileAttributesA(folder.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
      (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
    return true;
  distrust = "the recovery directory " + folder + " is not a folder of its own";
  return false;
}

// Whether the open recovery file is a plain file with one name: not a link, a device or a pipe.
bool trusted_private_file(HANDLE handle, const std::string& path, std::string& distrust) {
  BY_HANDLE_FILE_INFORMATION info;
  if (GetFileType(handle) == FILE_TYPE_DISK && GetFileInformationByHandle(handle, &info) &&
      (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0 &&
      info.nNumberOfLinks == 1)
    return true;
  distrust = "the recovery file " + path + " is not a plain file with one name";
  return false;
}

}  // namespace

std::unique_ptr<OpenFile> DiskFileSystem::create_private(const std::string& path,
                                                         std::string& distrust) {
  // The user's local application data is the user's own; the folder of the recovery files is
  // made in it the first time.
  const std::string directory = directory_of(path);
  if (directory.size() > 1) {
    const std::string folder = directory.substr(0, directory.size() - 1);
    if (!CreateDirectoryA(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
      return nullptr;
    if (!trusted_private_folder(folder, distrust)) return nullptr;
  }
  // A link at the name is opened as the link itself, and refused.
  HANDLE handle = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  if (!trusted_private_file(handle, path, distrust) || !SetEndOfFile(handle)) {
    CloseHandle(handle);
    return nullptr;
  }
  return std::make_unique<DiskFile>(handle);
}

std::unique_ptr<OpenFile> DiskFileSystem::open_private(const std::string& path,
                                                       std::string& distrust) {
  const std::string directory = directory_of(path);
  if (directory.size() > 1 &&
      !trusted_private_folder(directory.substr(0, directory.size() - 1), distrust))
    return nullptr;
  HANDLE handle = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  if (!trusted_private_file(handle, path, distrust)) {
    CloseHandle(handle);
    return nullptr;
  }
  return std::make_unique<DiskFile>(handle);
}

EntryKind DiskFileSystem::entry_kind(const std::string& path) {
  // Opened without access to its contents, links followed, directories too: what the name
  // stands for, even when another program holds it open.
  HANDLE handle = CreateFileA(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
      // A link that points at nothing still takes the name: a set file made there would be made
      // wherever the link points.
      return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES ? EntryKind::other
                                                                         : EntryKind::none;
    }
    // Something that cannot even be looked at: known only by its attributes, if at all.
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return EntryKind::other;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? EntryKind::directory
                                                        : EntryKind::regular_file;
  }
  EntryKind kind = EntryKind::other;
  BY_HANDLE_FILE_INFORMATION info;
  if (GetFileType(handle) == FILE_TYPE_DISK && GetFileInformationByHandle(handle, &info))
    kind = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? EntryKind::directory
                                                                   : EntryKind::regular_file;
  CloseHandle(handle);
  return kind;
}

namespace {

// Which file a name stands for: its volume and its number on the volume.
struct FileIdentity {
  DWORD volume = 0;
  DWORD index_high = 0;
  DWORD index_low = 0;
  bool operator==(const FileIdentity&) const = default;
};

bool identify(const std::string& path, FileIdentity& identity) {
  HANDLE handle = open_regular(path, 0);
  if (handle == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info;
  const bool known = GetFileInformationByHandle(handle, &info) != 0;
  CloseHandle(handle);
  identity = {info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
  return known;
}

// The hold on a set file is a mutex named after the file's identity, owned by the job's thread
// until the hold is released. A handle kept open on the set file cannot be the hold: Windows
// does not rename a file over one that is open. Every job of the logon session on the same file
// waits on the same mutex, and the system releases it when a program ends without releasing it.
class DiskFileLock : public FileLock {
 public:
  explicit DiskFileLock(HANDLE mutex) : mutex_(mutex) {}
  ~DiskFileLock() override {
    ReleaseMutex(mutex_);
    CloseHandle(mutex_);
  }

 private:
  HANDLE mutex_;
};

// Takes the mutex, waiting while another job holds it: the first try does not wait, and when it
// fails the host hears once that the job waits. The wait looks at the host between short waits,
// so that a job being stopped does not go on waiting.
HANDLE take_mutex(const FileIdentity& identity, const std::string& path, Host& host, bool& told) {
  char name[80];
  std::snprintf(name, sizeof name, "Local\\tolvane-set-file-%08lx-%08lx%08lx",
                static_cast<unsigned long>(identity.volume),
                static_cast<unsigned long>(identity.index_high),
                static_cast<unsigned long>(identity.index_low));
  HANDLE mutex = CreateMutexA(nullptr, FALSE, name);
  if (mutex == nullptr) return nullptr;
  // A mutex left by a program that ended while it held it is taken over as it is: the set file
  // itself was only ever replaced whole, or written over in place with a recovery file.
  DWORD waited = WaitForSingleObject(mutex, 0);
  while (waited == WAIT_TIMEOUT) {
    if (!told) {
      host.notice(waiting_notice(path));
      told = true;
    }
    host.pump_message();
    if (host.closing()) break;
    waited = WaitForSingleObject(mutex, 50);
  }
  if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
    CloseHandle(mutex);
    return nullptr;
  }
  return mutex;
}

}  // namespace

std::unique_ptr<FileLock> DiskFileSystem::lock(const std::string& path, Host& host) {
  // A job that held the file may have renamed a new one over the name while this one waited:
  // then the file held is no longer the set file, and the new one is taken instead.
  bool told = false;
  for (int attempt = 0; attempt < 1000; ++attempt) {
    FileIdentity held;
    if (!identify(path, held)) return nullptr;
    HANDLE mutex = take_mutex(held, path, host, told);
    if (mutex == nullptr) return nullptr;
    FileIdentity named;
    if (identify(path, named) && named == held) return std::make_unique<DiskFileLock>(mutex);
    ReleaseMutex(mutex);
    CloseHandle(mutex);
  }
  return nullptr;
}

// Windows has no shared hold that lets a set file be replaced meanwhile: a reader takes the same
// mutex as a writer, and readers take turns with each other too.
std::unique_ptr<FileLock> DiskFileSystem::lock_shared(const std::string& path, Host& host) {
  return lock(path, host);
}

std::string DiskFileSystem::resolve_links(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
    return path;
  // A link: the system names the file it finally reaches.
  HANDLE handle = CreateFileA(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return path;
  char buffer[MAX_PATH + 8];
  const DWORD length =
      GetFinalPathNameByHandleA(handle, buffer, sizeof buffer, FILE_NAME_NORMALIZED);
  CloseHandle(handle);
  if (length == 0 || length >= sizeof buffer) return path;
  std::string final_path(buffer, length);
  // The system gives it with the prefix of long names: "\\?\C:\..." or "\\?\UNC\SERVER\...".
  if (final_path.rfind("\\\\?\\UNC\\", 0) == 0) return "\\\\" + final_path.substr(8);
  if (final_path.rfind("\\\\?\\", 0) == 0) return final_path.substr(4);
  return final_path;
}

bool DiskFileSystem::copy_attributes(const std::string& from, const std::string& to) {
  // The attributes that a program may set, and the permissions (and, where the system allows,
  // the owner) of the file being replaced.
  constexpr DWORD kSettable = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                              FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                              FILE_ATTRIBUTE_NOT_CONTENT_INDEXED | FILE_ATTRIBUTE_OFFLINE;
  const DWORD attributes = GetFileAttributesA(from.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  bool copied = true;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  PACL permissions = nullptr;
  SECURITY_DESCRIPTOR_CONTROL control = 0;
  DWORD revision = 0;
  if (GetNamedSecurityInfoA(from.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                            nullptr, &permissions, nullptr, &descriptor) == ERROR_SUCCESS &&
      GetSecurityDescriptorControl(descriptor, &control, &revision)) {
    // Permissions that the file took from its directory stay taken from the directory.
    const SECURITY_INFORMATION which =
        DACL_SECURITY_INFORMATION |
        ((control & SE_DACL_PROTECTED) != 0 ? PROTECTED_DACL_SECURITY_INFORMATION
                                            : UNPROTECTED_DACL_SECURITY_INFORMATION);
    copied = SetNamedSecurityInfoA(const_cast<char*>(to.c_str()), SE_FILE_OBJECT, which, nullptr,
                                   nullptr, permissions, nullptr) == ERROR_SUCCESS;
  }
  if (descriptor != nullptr) LocalFree(descriptor);
  PSID owner = nullptr;
  descriptor = nullptr;
  if (GetNamedSecurityInfoA(from.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner,
                            nullptr, nullptr, nullptr, &descriptor) == ERROR_SUCCESS) {
    if (SetNamedSecurityInfoA(const_cast<char*>(to.c_str()), SE_FILE_OBJECT,
                              OWNER_SECURITY_INFORMATION, owner, nullptr, nullptr,
                              nullptr) != ERROR_SUCCESS) {
      // The owner could not be given: the file stays the writer's own.
    }
  }
  if (descriptor != nullptr) LocalFree(descriptor);
  const DWORD kept = attributes & kSettable;
  return SetFileAttributesA(to.c_str(), kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL) != 0 && copied;
}

namespace {

// Moves a file to its name, waiting a little while another program (a virus scanner, a reader
// of the set file) holds the file that it replaces open.
bool move_file(const std::string& from, const std::string& to, DWORD flags) {
  for (int attempt = 0;; ++attempt) {
    if (MoveFileExA(from.c_str(), to.c_str(), flags | MOVEFILE_WRITE_THROUGH)) return true;
    const DWORD error = GetLastError();
    if ((error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) || attempt == 40)
      return false;
    Sleep(25);
  }
}

}  // namespace

// A move is written through to the disk at once: there is nothing left to push.
DiskFileSystem::~DiskFileSystem() = default;
void DiskFileSystem::sync_renames() {}

// Each set file is written and moved on its own. Windows pushes one file at a time
// (FlushFileBuffers, which has the disk empty its cache each time); the call that pushes a
// file's data without emptying the cache (NtFlushBuffersFileEx with FLUSH_FLAGS_NO_SYNC) leaves
// that to one flush of the whole volume, which takes a handle to the volume that only an
// administrator may open.
std::size_t DiskFileSystem::group_size() {
  return 1;
}

bool DiskFileSystem::rename(const std::string& from, const std::string& to, FileFailure& failure) {
  if (move_file(from, to, MOVEFILE_REPLACE_EXISTING)) {
    failure = FileFailure::none;
    return true;
  }
  // Still denied after the wait: the directory or the file itself refuses a new file there.
  failure = GetLastError() == ERROR_ACCESS_DENIED ? FileFailure::refused : FileFailure::failed;
  return false;
}

bool DiskFileSystem::rename_new(const std::string& from, const std::string& to) {
  // Without MOVEFILE_REPLACE_EXISTING the move fails where something has the name.
  return move_file(from, to, 0);
}

bool DiskFileSystem::remove(const std::string& path) {
  return DeleteFileA(path.c_str()) != 0;
}

}  // namespace tolvane
