#include <windows.h>

#include <algorithm>
#include <chrono>

#include "platform/run_quiet.h"
#include "platform/windows/wide_text.h"

namespace {

constexpr std::size_t MAX_OUTPUT = std::size_t{16} << 20;

// One argument quoted so that CommandLineToArgvW (and the C runtime) read it back unchanged.
std::wstring quoted(const std::wstring& arg)
{
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos)
        return arg;
    std::wstring out = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, L'\\');
    return out + L"\"";
}

// The child's standard output, read on a thread of its own until the pipe ends or the read is
// cancelled.
struct Reader {
    HANDLE pipe = nullptr;
    std::string output;

    static DWORD WINAPI run(void* self)
    {
        auto* r = static_cast<Reader*>(self);
        char buf[65536];
        DWORD n = 0;
        while (ReadFile(r->pipe, buf, sizeof buf, &n, nullptr) && n > 0)
            r->output.append(buf, std::min<std::size_t>(n, MAX_OUTPUT - std::min(MAX_OUTPUT, r->output.size())));
        return 0;
    }
};

DWORD millis_until(std::chrono::steady_clock::time_point deadline)
{
    auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    return static_cast<DWORD>(std::clamp<long long>(left, 0, 0x7FFFFFFF));
}

} // namespace

ChildRun run_child(const std::vector<std::string>& cmd, double timeout)
{
    ChildRun run;
    if (cmd.empty() || cmd[0].empty())
        return run;
    auto deadline = std::chrono::steady_clock::now()
        + std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(timeout));
    std::wstring line;
    for (const std::string& arg : cmd)
        line += (line.empty() ? L"" : L" ") + quoted(widen(arg));

    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE read_end = nullptr, write_end = nullptr;
    if (!CreatePipe(&read_end, &write_end, &inherit, 0))
        return run;
    SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);
    HANDLE nul = CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                             OPEN_EXISTING, 0, nullptr);

    // Only these two handles reach the child, whatever other threads are creating meanwhile.
    HANDLE handles[2] = {write_end, nul};
    SIZE_T size = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    std::string attr_buf(size, '\0');
    auto* attrs = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attr_buf.data());
    InitializeProcThreadAttributeList(attrs, 1, 0, &size);
    UpdateProcThreadAttribute(attrs, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles, sizeof handles, nullptr, nullptr);

    STARTUPINFOEXW info{};
    info.StartupInfo.cb = sizeof info;
    info.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    info.StartupInfo.hStdInput = nul;
    info.StartupInfo.hStdOutput = write_end;
    info.StartupInfo.hStdError = nul;
    info.lpAttributeList = attrs;

    // The child and everything it starts run in a job, so that a time-out ends them all.
    HANDLE job = CreateJobObjectW(nullptr, nullptr);

    PROCESS_INFORMATION process{};
    BOOL started = nul != INVALID_HANDLE_VALUE
        && CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE,
                          CREATE_NO_WINDOW | CREATE_SUSPENDED | EXTENDED_STARTUPINFO_PRESENT, nullptr, nullptr,
                          &info.StartupInfo, &process);
    DeleteProcThreadAttributeList(attrs);
    CloseHandle(write_end);
    if (nul != INVALID_HANDLE_VALUE)
        CloseHandle(nul);
    if (!started) {
        CloseHandle(read_end);
        if (job)
            CloseHandle(job);
        return run;
    }
    if (job)
        AssignProcessToJobObject(job, process.hProcess);
    ResumeThread(process.hThread);
    CloseHandle(process.hThread);

    Reader reader{read_end, {}};
    HANDLE reading = CreateThread(nullptr, 0, &Reader::run, &reader, 0, nullptr);
    bool ended = WaitForSingleObject(process.hProcess, millis_until(deadline)) == WAIT_OBJECT_0;
    if (!ended) {
        if (job)
            TerminateJobObject(job, 1);
        TerminateProcess(process.hProcess, 1);
        WaitForSingleObject(process.hProcess, INFINITE);
    }
    if (reading) {
        // Something the child started may still hold the pipe: take what has come so far.
        if (WaitForSingleObject(reading, ended ? std::min<DWORD>(millis_until(deadline), 50) : 1000) != WAIT_OBJECT_0)
            CancelSynchronousIo(reading);
        WaitForSingleObject(reading, INFINITE);
        CloseHandle(reading);
    }
    DWORD code = 0;
    const bool have_code = ended && GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(read_end);
    CloseHandle(process.hProcess);
    if (job)
        CloseHandle(job);
    if (ended && reading) {
        run.finished = true;
        run.exit_code = have_code ? static_cast<int>(code) : -1;
        run.output = std::move(reader.output);
    }
    return run;
}

std::optional<std::string> system_text_to_utf8(std::string bytes)
{
    if (bytes.empty())
        return std::string();
    int n = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    if (n <= 0)
        return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()), wide.data(), n);
    return narrow(wide);
}
