#include "platform/code_signature.h"

#include "platform/shared_library.h"

#include <windows.h>
#include <softpub.h>
#include <wincrypt.h>
#include <wintrust.h>

#include <optional>
#include <vector>

namespace {

using WinVerifyTrustFn = LONG(WINAPI*)(HWND, GUID*, LPVOID);
using CryptQueryObjectFn = BOOL(WINAPI*)(DWORD, const void*, DWORD, DWORD, DWORD, DWORD*, DWORD*, DWORD*, HCERTSTORE*,
                                         HCRYPTMSG*, const void**);
using CryptMsgGetParamFn = BOOL(WINAPI*)(HCRYPTMSG, DWORD, DWORD, void*, DWORD*);
using CertFindCertificateInStoreFn = PCCERT_CONTEXT(WINAPI*)(HCERTSTORE, DWORD, DWORD, DWORD, const void*,
                                                             PCCERT_CONTEXT);
using CertFreeCertificateContextFn = BOOL(WINAPI*)(PCCERT_CONTEXT);
using CertCloseStoreFn = BOOL(WINAPI*)(HCERTSTORE, DWORD);
using CryptMsgCloseFn = BOOL(WINAPI*)(HCRYPTMSG);

// Empty when the system accepts the file's signature (WinVerifyTrust), otherwise why not.
std::string trust_problem(const std::filesystem::path& file)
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

// The public key (algorithm and key bytes) of the certificate that signed the file; nothing when
// the file carries no signature that can be read.
std::optional<std::string> signer_key(const std::filesystem::path& file)
{
    static const SharedLibrary crypt32({"crypt32.dll"});
    CryptQueryObjectFn query_object = nullptr;
    CryptMsgGetParamFn msg_param = nullptr;
    CertFindCertificateInStoreFn find_cert = nullptr;
    CertFreeCertificateContextFn free_cert = nullptr;
    CertCloseStoreFn close_store = nullptr;
    CryptMsgCloseFn close_msg = nullptr;
    if (!crypt32.bind(query_object, "CryptQueryObject") || !crypt32.bind(msg_param, "CryptMsgGetParam")
        || !crypt32.bind(find_cert, "CertFindCertificateInStore")
        || !crypt32.bind(free_cert, "CertFreeCertificateContext") || !crypt32.bind(close_store, "CertCloseStore")
        || !crypt32.bind(close_msg, "CryptMsgClose"))
        return std::nullopt;

    const std::wstring path = file.wstring();
    HCERTSTORE store = nullptr;
    HCRYPTMSG msg = nullptr;
    if (!query_object(CERT_QUERY_OBJECT_FILE, path.c_str(), CERT_QUERY_CONTENT_FLAG_PKCS7_SIGNED_EMBED,
                      CERT_QUERY_FORMAT_FLAG_BINARY, 0, nullptr, nullptr, nullptr, &store, &msg, nullptr))
        return std::nullopt;
    std::optional<std::string> key;
    DWORD size = 0;
    if (msg_param(msg, CMSG_SIGNER_CERT_INFO_PARAM, 0, nullptr, &size) && size > 0) {
        std::vector<unsigned char> info(size);
        if (msg_param(msg, CMSG_SIGNER_CERT_INFO_PARAM, 0, info.data(), &size)) {
            if (PCCERT_CONTEXT cert = find_cert(store, X509_ASN_ENCODING | PKCS_7_ASN_ENCODING, 0,
                                                CERT_FIND_SUBJECT_CERT, info.data(), nullptr)) {
                const CERT_PUBLIC_KEY_INFO& public_key = cert->pCertInfo->SubjectPublicKeyInfo;
                key = std::string(public_key.Algorithm.pszObjId ? public_key.Algorithm.pszObjId : "") + '\n'
                    + std::string(reinterpret_cast<const char*>(public_key.PublicKey.pbData),
                                  public_key.PublicKey.cbData);
                free_cert(cert);
            }
        }
    }
    close_msg(msg);
    close_store(store, 0);
    return key;
}

} // namespace

std::string code_signature_problem(const std::filesystem::path& file, const std::filesystem::path& signed_like)
{
    if (std::string problem = trust_problem(file); !problem.empty())
        return problem;
    const std::optional<std::string> key = signer_key(file);
    if (!key)
        return "signature check failed: the signer's certificate cannot be read";
    const std::optional<std::string> own_key = signer_key(signed_like);
    if (!own_key)
        return "signature check failed: the running program carries no signature to compare with";
    if (*key != *own_key)
        return "signature check failed: signed with another certificate than the running program";
    return {};
}
