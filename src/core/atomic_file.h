#pragma once

#include <filesystem>
#include <optional>
#include <string>

// The whole content of a file, or nothing when it is missing or cannot be read.
std::optional<std::string> read_file_bytes(const std::filesystem::path& file);

// Replaces the file's content: the bytes go to a temporary file beside it, which is then renamed
// over it, so that a crash part-way leaves the old content or the new, never half of it.
// Reports whether that worked; on failure the temporary file is removed and the old one is kept.
bool write_file_atomic(const std::filesystem::path& file, const std::string& bytes);
