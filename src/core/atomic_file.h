#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

// The whole content of a file, or nothing when it is missing, cannot be read or holds more than
// max_bytes (only max_bytes + 1 bytes are ever read).
std::optional<std::string> read_file_bytes(const std::filesystem::path& file,
                                           std::size_t max_bytes = static_cast<std::size_t>(-1));

// Replaces the file's content: the bytes go to a temporary file beside it, which is then renamed
// over it, so that a crash part-way leaves the old content or the new, never half of it.
// The new file is readable and writable by its owner only (0600 on POSIX systems), whatever the
// old one's mode was. Reports whether that worked; on failure the temporary file is removed and
// the old one is kept.
bool write_file_atomic(const std::filesystem::path& file, const std::string& bytes);
