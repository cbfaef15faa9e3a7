#pragma once

#include <filesystem>
#include <string>

// A small file rewritten every few seconds and replaced in one step each time, so that a reader
// sees the old content or the new, never half of it, without the writer waiting for the disk.
// A rename over the old file, or truncating it, has ext4 (with its default auto_da_alloc) write
// the new data out there and then, and the writer waits for that at every write. Here the bytes
// are written over a spare file beside it ("<name>.tmp"), whose blocks are already its own, and
// the two then trade places in one step (Linux's renameat2 with RENAME_EXCHANGE): the spare keeps
// the previous content until the next write. Where the exchange is missing, write_file_atomic
// does the replacing. The file, and the spare, are readable and writable by their owner only.
class SwappedFile {
public:
    explicit SwappedFile(std::filesystem::path file);
    // Removes the spare.
    ~SwappedFile();
    SwappedFile(const SwappedFile&) = delete;
    SwappedFile& operator=(const SwappedFile&) = delete;

    // Replaces the file's content; reports whether that worked (the old content stays if not).
    bool write(const std::string& bytes);

private:
    // The bytes over the spare, then the spare in the file's place; false where that cannot be.
    bool write_by_exchange(const std::string& bytes);

    std::filesystem::path file_;
    std::filesystem::path spare_;
    bool exchange_ = true; // false once the system has refused it
};
