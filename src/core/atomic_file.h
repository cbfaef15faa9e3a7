#pragma once

#include <filesystem>
#include <string>

// Replaces the file's content: the bytes go to a temporary file beside it, which is then renamed
// over it, so that a crash part-way leaves the old content or the new, never half of it.
// The new file is readable and writable by its owner only (0600 on POSIX systems), whatever the
// old one's mode was. Reports whether that worked; on failure the temporary file is removed, the
// old one is kept, and `why` (when given) says what failed.
bool write_file_atomic(const std::filesystem::path& file, const std::string& bytes, std::string* why = nullptr);
