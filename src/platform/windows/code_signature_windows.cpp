#include "platform/code_signature.h"

#include "platform/shared_library.h"

#include <windows.h>
#include <softpub.h>
#include <wintrust.h>

namespace {

using WinVerifyTrustFn = LONG(WINAPI*)(HWND, GUID*, LPVOID);

} // namespace

std::string code_signature_problem(const std::filesystem::path& file)
{
    static const SharedLibrary wintrust({"wintrust.dll"});
    WinVerifyTrustFn verify = nullptr;
    if (!wintrust.bind(verify, "WinVerifyTrust"))
        return "signature check failed: WinVerifyTrust is not available";

    const std::wstring path = file.wstring();
    WINTRUST_FILE_INFO file_info{};
    file_info.cbStruct = sizeof file_info;
    file_info.pcwszFilePath = path.c_str();
    WINTRUST_DATA data{};
    data.cbStruct = sizeof data;
    data.dwUIChoice = WTD_UI_NONE;
    data.fdwRevocationChecks = WTD_REVOKE_WHOLECHAIN;
    data.dwUnionChoice = WTD_CHOICE_FILE;
    data.pFile = &file_info;
    data.dwStateAction = WTD_STATEACTION_VERIFY;
    GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
    const LONG status = verify(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
    data.dwStateAction = WTD_STATEACTION_CLOSE;
    verify(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
    if (status == ERROR_SUCCESS)
        return {};
    return "signature check failed (WinVerifyTrust status " + std::to_string(static_cast<unsigned long>(status)) + ")";
}
