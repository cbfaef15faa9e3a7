#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

// Reading the files that come from outside the program (its JSON files, the companion's file,
// git's files) so that nothing put in their place can hold it up or fill its memory: links are
// followed, only a regular file is read (a FIFO, a device, a directory or a socket is not), it is
// opened without waiting (a FIFO put there between the look and the open does not block), and at
// most a given number of bytes is read.

struct FileRead {
    enum class Outcome { read, missing, not_regular, too_large, failed };
    Outcome outcome = Outcome::failed;
    std::string bytes;       // what was read
    std::uintmax_t size = 0; // the file's size when it was opened
    std::string detail;      // not_regular: what stands there ("a FIFO"); failed: the system's message
    std::size_t max_bytes = 0;

    bool ok() const { return outcome == Outcome::read; }
    // Why nothing was read, for the log ("a FIFO, not a regular file", "larger than 1024 bytes").
    std::string why() const;
};

// The whole file, when it holds at most max_bytes; a larger one is too_large and is not read.
FileRead read_regular_file(const std::filesystem::path& file, std::size_t max_bytes);

// At most max_bytes of the file from byte `from` on; the rest of a larger file is left unread.
// Nothing is read from a file shorter than `from`.
FileRead read_regular_part(const std::filesystem::path& file, std::uintmax_t from, std::size_t max_bytes);

// "a directory", "a FIFO", ... for what stands at a path (the file type as the log names it).
std::string file_kind(std::filesystem::file_type type);
