// Replacing a file on Windows: a temporary file beside it, flushed, then moved over it in one step;
// a link is followed to the file it names.
#include "platform/file_replace.h"

#include "platform/windows/wide_text.h"


namespace {
// Replaces a file's contents, creating its folders when needed, and returns an empty string on
// success or the path with the system's message on failure. replaceFile resolves links first, so
// the folder and the temporary file belong to the real target. The move comes only after a
// complete write and flush, so a failed write leaves the old file alone. makeFolders reports
// failure through the thread's last error, as the system calls do, and problem turns that code
// into text.
std::string problem(const std::string& what, DWORD error)
{
    wchar_t* message = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, error, 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
    std::wstring text = message != nullptr ? message : L"error " + std::to_wstring(error);
    if (message != nullptr) LocalFree(message);
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L'.')) text.pop_back();
    return what + ": " + utf8Of(text);
}

std::wstring folderOf(const std::wstring& path)
{
    const std::wstring::size_type slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? L"." : path.substr(0, slash);
}

// The file at the end of any links, when it exists; the path itself otherwise.
std::wstring finalPath(const std::wstring& path)
{
    // Access 0 asks for no reading or writing, and the backup flag lets a folder be opened too.
    const HANDLE file = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return path;
    wchar_t buffer[32768];
    const DWORD length = GetFinalPathNameByHandleW(file, buffer, 32768, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    CloseHandle(file);
    // A length of 32768 or more would be the room needed, with no path in the buffer.
    return length > 0 && length < 32768 ? std::wstring(buffer, length) : path;
}

bool makeFolders(const std::wstring& folder)
{
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) return true;
        // The attribute query succeeded and set no error, so the caller needs this one to report.
        SetLastError(ERROR_DIRECTORY);
        return false;
    }
    const std::wstring parent = folderOf(folder);
    // Parents come first: for C:\a\b, C:\a is made before b, and its own parent C: is too short to
    // recurse into.
    if (parent != folder && parent.size() > 3 && !makeFolders(parent)) return false;
    return CreateDirectoryW(folder.c_str(), nullptr) != 0 || GetLastError() == ERROR_ALREADY_EXISTS;
}
}  // namespace

std::string replaceFile(const std::string& path, const std::string& contents)
{
    const std::wstring target = finalPath(wideOf(path));
    const std::wstring folder = folderOf(target);
    if (!makeFolders(folder)) return problem(utf8Of(folder), GetLastError());
    // Beside the target the move stays on one volume, and the process id keeps two running games
    // off each other's temporary file.
    const std::wstring temporary = target + L".new-" + std::to_wstring(GetCurrentProcessId());
    const HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return problem(utf8Of(folder), GetLastError());
    DWORD written = 0;
    const bool whole = contents.empty() ||
                       (WriteFile(file, contents.data(), static_cast<DWORD>(contents.size()), &written, nullptr) &&
                        written == contents.size());
    const bool flushed = whole && FlushFileBuffers(file);
    // Taken before CloseHandle and DeleteFileW can overwrite it.
    const DWORD writeError = GetLastError();
    CloseHandle(file);
    if (!flushed) {
        DeleteFileW(temporary.c_str());
        return problem(path, writeError);
    }
    if (!MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = GetLastError();
        DeleteFileW(temporary.c_str());
        return problem(path, error);
    }
    return "";
}
