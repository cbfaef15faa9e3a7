// The swap script as the self-update writes it, run by the system's command processor: it waits
// until the installed executable is free, copies the update over it, starts it and cleans up.
#include <gtest/gtest.h>

#include <windows.h>

#include <tlhelp32.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <set>

#include "eventually.h"
#include "platform/process_integration.h"
#include "platform/swap_launch.h"
#include "temp_dir.h"
#include "update/swap_script.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Started as "Pinchlet.exe" by the swap script, this test program is the new version: it leaves a
// note beside itself and ends before any test runs.
const bool started_as_update = [] {
    const fs::path exe = own_executable();
    if (exe.filename() != "Pinchlet.exe")
        return false;
    std::ofstream(exe.parent_path() / "started.txt") << "the new version runs";
    std::exit(0);
}();

std::string bytes_of(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Waits until the file's existence is `wanted`, at most `within`.
bool comes_to(const fs::path& file, bool wanted, std::chrono::seconds within)
{
    return eventually(within, [&] { return fs::exists(file) == wanted; });
}

// The "ping.exe" processes running now, the script's pause between its tries, each told by its id
// and the time it started (an id can be taken again by a later process).
std::set<std::pair<DWORD, ULONGLONG>> pauses_running()
{
    std::set<std::pair<DWORD, ULONGLONG>> pauses;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return pauses;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
        if (_wcsicmp(entry.szExeFile, L"ping.exe") == 0)
            if (HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID)) {
                FILETIME created, exited, kernel, user;
                if (GetProcessTimes(process, &created, &exited, &kernel, &user))
                    pauses.insert(
                        {entry.th32ProcessID, (ULONGLONG{created.dwHighDateTime} << 32) | created.dwLowDateTime});
                CloseHandle(process);
            }
    CloseHandle(snapshot);
    return pauses;
}

// Waits until the script has paused twice, at most `within`: its first try to copy, between the
// two pauses, has then been made.
bool has_tried_once(std::chrono::seconds within)
{
    std::set<std::pair<DWORD, ULONGLONG>> seen;
    return eventually(within, [&] {
        seen.merge(pauses_running());
        return seen.size() >= 2;
    });
}

TEST(WindowsSwap, TheUpdateReplacesTheProgramOnceItIsFreeAndStarts)
{
    ASSERT_FALSE(started_as_update);
    TempDir dir;
    // A folder name with the characters a batch file treats specially.
    const fs::path app = dir / "Pinchlet 100% & co";
    fs::create_directories(app);
    const fs::path installed = app / "Pinchlet.exe";
    std::ofstream(installed, std::ios::binary) << "the old version";
    // The temporary folder of a user whose name the command processor would split at "&".
    const fs::path update_dir = dir / "Tom & Jerry (work)" / "pinchlet_upd_1";
    fs::create_directories(update_dir);
    const fs::path new_exe = update_dir / "pinchlet_new.exe";
    fs::copy_file(own_executable(), new_exe);
    const auto text = swap_script(new_exe.string(), installed.string());
    ASSERT_TRUE(text);
    const fs::path script = update_dir / "swap.bat";
    std::ofstream(script, std::ios::binary) << *text;

    // The old program has not ended yet: its executable cannot be written for a while.
    HANDLE busy = CreateFileW(installed.wstring().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(busy, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(start_swap_script(script));
    EXPECT_TRUE(has_tried_once(60s)) << "the script never tried again";
    EXPECT_EQ(bytes_of(installed), "the old version") << "written while still in use";
    CloseHandle(busy);

    EXPECT_TRUE(comes_to(app / "started.txt", true, 60s)) << "the new version did not start";
    EXPECT_EQ(bytes_of(installed), bytes_of(own_executable()));
    EXPECT_TRUE(comes_to(new_exe, false, 20s)) << "the downloaded file is left behind";
    EXPECT_TRUE(comes_to(script, false, 20s)) << "the script is left behind";
}

} // namespace
