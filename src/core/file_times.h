#pragma once

#include <filesystem>

// The file's last modification time in seconds since 1970-01-01 00:00 UTC, or 0 when the file
// is missing or cannot be examined.
double mtime(const std::filesystem::path& file);
