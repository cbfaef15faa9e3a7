#include "platform/system.h"

#include <windows.h>

#include <cstdlib>

const bool IS_WIN = true;
const bool IS_MAC = false;

std::string env_var(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::filesystem::path home_dir()
{
    if (const wchar_t* profile = _wgetenv(L"USERPROFILE"))
        return std::filesystem::path(profile);
    return {};
}

void ignore_hangup()
{
}
