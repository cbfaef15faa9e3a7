#include "platform/swap_launch.h"

#include <windows.h>

#include <string>

bool start_swap_script(const std::filesystem::path& script)
{
    // The script's path is ASCII without double quotes (the swap script's own rule). The command
    // processor takes the first and the last quote off whenever the quoted part holds & ( ) @ ^ |
    // (a user named "Tom & Jerry" has them in the temporary folder), so the path gets two pairs.
    std::wstring command = L"cmd.exe /c \"\"" + script.wstring() + L"\"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS | CREATE_NO_WINDOW, nullptr,
                        nullptr, &startup, &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}
