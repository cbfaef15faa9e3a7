#include "platform/process_integration.h"

#include "core/atomic_file.h"
#include "platform/startup_entries.h"
#include "platform/windows/wide_text.h"

#include <windows.h>

#include <cstdlib>

std::filesystem::path own_executable()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD got = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (got == 0)
            return {};
        if (got < path.size()) {
            path.resize(got);
            return std::filesystem::path(path);
        }
        path.resize(path.size() * 2);
    }
}

std::vector<std::string> launch_command()
{
    const std::u8string exe = own_executable().u8string();
    return {std::string(exe.begin(), exe.end())};
}

void install_startup(const std::vector<std::string>& command)
{
    const wchar_t* appdata = _wgetenv(L"APPDATA");
    if (!appdata || !*appdata)
        return;
    const auto folder =
        std::filesystem::path(appdata) / L"Microsoft" / L"Windows" / L"Start Menu" / L"Programs" / L"Startup";
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec))
        return;
    // Windows Script Host reads a script without a byte-order mark in the ANSI code page, which
    // would garble a path outside ASCII; as UTF-16 with its mark every path reads as written.
    const std::wstring line = widen(startup_vbs(command));
    std::string bytes = "\xFF\xFE";
    for (wchar_t unit : line) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>((unit >> 8) & 0xFF);
    }
    write_file_atomic(folder / L"Pinchlet.vbs", bytes);
}

void detach_from_terminal(const std::filesystem::path&, const std::string&)
{
    // A Windows program started from a console has its own window; nothing to leave.
}

std::optional<MacHelper> mac_helper()
{
    return std::nullopt;
}
