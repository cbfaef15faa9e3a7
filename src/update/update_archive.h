#pragma once

#include "update/update_limits.h"

#include <filesystem>
#include <string_view>

// Taking the new executable out of a downloaded update archive, refusing archives that are
// damaged, crafted or far too large.

// Whether a member name is a plain relative path: not empty, no "..", no absolute path, no drive
// letter or other colon, no backslash, no control character.
bool is_safe_member_name(std::string_view name);

// Writes the content of the archive's first member whose name ends in ".exe" (in any case) to
// `out`; nothing of the member's own name is used. Throws std::runtime_error with the reason:
// not a ZIP archive, a member with an unsafe name, "no exe inside update zip", an executable
// larger than the limit (whatever the archive claims), or "update exe looks too small".
// A partly written `out` is left for the caller to remove.
void extract_update_exe(const std::filesystem::path& zip, const std::filesystem::path& out,
                        const UpdateLimits& limits = {});
