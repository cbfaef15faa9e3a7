// The credential store on Windows: generic credentials of the Credential Manager, one per entry,
// with the target name "Pinchlet/<entry>". The key is kept as its UTF-8 bytes.
#include "platform/credential_store.h"

#include "platform/windows/wide_text.h"

#include <windows.h>
#include <wincred.h>

namespace {

std::wstring target_of(const std::string& entry)
{
    return L"Pinchlet/" + widen(entry);
}

class WindowsCredentialStore : public CredentialStore {
public:
    std::string load_api_key(const std::string& entry) override
    {
        PCREDENTIALW credential = nullptr;
        if (!CredReadW(target_of(entry).c_str(), CRED_TYPE_GENERIC, 0, &credential))
            return {};
        std::string key(reinterpret_cast<const char*>(credential->CredentialBlob), credential->CredentialBlobSize);
        CredFree(credential);
        return key;
    }

    bool store_api_key(const std::string& entry, const std::string& key) override
    {
        if (key.size() > CRED_MAX_CREDENTIAL_BLOB_SIZE)
            return false; // more than a credential holds
        std::wstring target = target_of(entry);
        std::wstring user = L"Pinchlet";
        CREDENTIALW credential{};
        credential.Type = CRED_TYPE_GENERIC;
        credential.TargetName = target.data();
        credential.UserName = user.data();
        credential.CredentialBlobSize = static_cast<DWORD>(key.size());
        credential.CredentialBlob = reinterpret_cast<LPBYTE>(const_cast<char*>(key.data()));
        credential.Persist = CRED_PERSIST_LOCAL_MACHINE;
        return CredWriteW(&credential, 0) != FALSE;
    }
};

} // namespace

std::shared_ptr<CredentialStore> make_credential_store()
{
    return std::make_shared<WindowsCredentialStore>();
}
