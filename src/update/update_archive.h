#pragma once

#include "update/update_limits.h"

#include <filesystem>
#include <string_view>

// Taking the new executable out of a downloaded update archive, refusing archives that are
// damaged, crafted or far too large.

// Whether an archive member is the executable: its base name, after the last '/' or '\' (some
// Windows tools write the latter), ends in ".exe" in any case. Folders, drive letters and ".." in
// front of it do not matter, as nothing of the name is ever used.
bool names_update_exe(std::string_view member_name);

// Writes the content of the archive's first member that `names_update_exe` to `out`; nothing of
// the member's own name or path is used. Throws std::runtime_error with the reason: not a ZIP
// archive, "no exe inside update zip", an executable larger than the limit (whatever the archive
// claims), or "update exe looks too small".
// A partly written `out` is left for the caller to remove.
void extract_update_exe(const std::filesystem::path& zip, const std::filesystem::path& out,
                        const UpdateLimits& limits = {});
