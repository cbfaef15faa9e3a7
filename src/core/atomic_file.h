#pragma once

#include <filesystem>
#include <string>

// Whether a save waits for the disk: a file that holds the user's settings must survive a power
// cut whole (the old content or the new); one rewritten every few seconds need not.
enum class Flush { none, to_disk };

// Replaces the file's content: the bytes go to a temporary file beside it, which is then renamed
// over it, so that a crash part-way leaves the old content or the new, never half of it. The
// temporary file is "<name>.tmp-<process>-<n>", made exclusively under a name of this process and
// this attempt; temporary files of the same name left by an earlier run (one that crashed) are
// removed at the first save of the file in this run. With Flush::to_disk the bytes are on the disk
// before the rename, and the rename itself after it.
// The new file is readable and writable by its owner only (0600 on POSIX systems) from the moment
// it exists, whatever the umask and the old one's mode. Reports whether that worked; on failure
// the temporary file is removed, the old one is kept, and `why` (when given) says what failed,
// with the system's own reason ("writing it failed: No space left on device").
bool write_file_atomic(const std::filesystem::path& file, const std::string& bytes, std::string* why = nullptr,
                       Flush flush = Flush::none);
