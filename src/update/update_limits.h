#pragma once

#include <cstdint>

// The bounds of a self-update: what is downloaded and what is taken out of it.
struct UpdateLimits {
    std::uint64_t max_zip_bytes = 128ull << 20; // the download
    std::uint64_t max_exe_bytes = 256ull << 20; // the executable once unpacked
    std::uint64_t min_exe_bytes = 1000000;      // anything smaller is not a real build
    double timeout_s = 90.0;                    // the whole download
};
