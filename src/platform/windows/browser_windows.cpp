#include "platform/browser.h"

#include "platform/windows/wide_text.h"

#include <windows.h>

#include <objbase.h>
#include <shellapi.h>

#include <string>

std::string open_in_browser(const std::string& url)
{
    // The shell may hand the address to a handler that needs COM on the calling thread.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    const std::wstring address = widen(url);
    info.lpVerb = L"open";
    info.lpFile = address.c_str();
    info.nShow = SW_SHOWNORMAL;
    const bool opened = ShellExecuteExW(&info);
    const DWORD error = opened ? 0 : GetLastError();
    if (SUCCEEDED(com))
        CoUninitialize();
    return opened ? std::string() : "the shell could not open it (error " + std::to_string(error) + ")";
}
