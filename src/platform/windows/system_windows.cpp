#include "platform/system.h"

#include <windows.h>

#include "platform/windows/wide_text.h"

#include <cstdlib>

const bool IS_WIN = true;
const bool IS_MAC = false;

std::string env_var(const char* name)
{
    const wchar_t* value = _wgetenv(widen(name).c_str());
    return value ? narrow(value) : "";
}

std::filesystem::path env_path(const char* name)
{
    const wchar_t* value = _wgetenv(widen(name).c_str());
    return value ? std::filesystem::path(value) : std::filesystem::path();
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
