#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

// Files and folders that only their owner may use, made so from the start (0600 and 0700 where
// the file system has modes) whatever the umask: nobody else can open them in the moment between
// their creation and a narrowing.

// A file created anew for writing: exclusively (a name that exists, a dangling link included, is
// an error), owner-only from the moment it exists. Closed when it goes.
class PrivateFile {
public:
    // Creates the file; when that fails the result is not open and `error` says why.
    static PrivateFile create(const std::filesystem::path& file, std::error_code& error);
    ~PrivateFile();
    PrivateFile(PrivateFile&& other) noexcept;
    PrivateFile& operator=(PrivateFile&&) = delete;
    PrivateFile(const PrivateFile&) = delete;
    PrivateFile& operator=(const PrivateFile&) = delete;

    bool is_open() const;
    // Each returns what failed, or no error.
    std::error_code write(std::string_view bytes);
    // Hands what was written to the disk itself, so that it outlives a power cut.
    std::error_code flush_to_disk();
    // A close may report a failed write too (on network file systems, a full disk).
    std::error_code close();

private:
    PrivateFile() = default;
    struct Handle;
    Handle* handle_ = nullptr;
};

// Creates the folder and any missing parents, each readable only by its owner; a folder that
// exists is left as it is. Reports whether the folder exists afterwards; `error` says why not.
bool create_private_dirs(const std::filesystem::path& dir, std::error_code& error);

// Hands the folder's entries (a file renamed into it) to the disk; where the system cannot, it
// does nothing. Returns what failed, or no error.
std::error_code flush_folder_to_disk(const std::filesystem::path& dir);
