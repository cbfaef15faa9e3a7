#include "update/swap_script.h"

#include <algorithm>

namespace {

bool batch_safe(const std::string& path)
{
    return !path.empty()
        && std::all_of(path.begin(), path.end(), [](char c) { return c >= ' ' && c < 0x7f && c != '"'; });
}

// A path in double quotes, where & | < > ^ are plain characters; only % needs doubling.
std::string quoted(const std::string& path)
{
    std::string out = "\"";
    for (char c : path) {
        if (c == '%')
            out += '%';
        out += c;
    }
    return out + "\"";
}

} // namespace

std::optional<std::string> swap_script(const std::string& new_exe, const std::string& own_exe)
{
    if (!batch_safe(new_exe) || !batch_safe(own_exe))
        return std::nullopt;
    const std::string from = quoted(new_exe);
    const std::string to = quoted(own_exe);
    const std::string lines[] = {
        "@echo off",
        "setlocal DisableDelayedExpansion",
        "set /a tries=0",
        ":retry",
        "ping -n 2 127.0.0.1 >nul",
        "copy /b /y " + from + " " + to + " >nul 2>&1",
        "if not errorlevel 1 goto start",
        "set /a tries+=1",
        "if %tries% lss 40 goto retry",
        ":start",
        "start \"\" " + to,
        "del /f /q " + from + " >nul 2>&1",
        "del /f /q \"%~f0\" >nul 2>&1",
    };
    std::string text;
    for (const std::string& line : lines)
        text.append(line).append("\r\n");
    return text;
}
