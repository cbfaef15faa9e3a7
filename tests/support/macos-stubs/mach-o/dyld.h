// Stand-in for the dyld call the macOS layer uses (see ../README.md).
#pragma once

#include <cstdint>

extern "C" int _NSGetExecutablePath(char* buf, std::uint32_t* bufsize);
