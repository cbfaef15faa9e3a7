// The credential store on macOS: generic passwords in the user's Keychain with the service
// "Pinchlet" and the entry name as account. Needs the Security and CoreFoundation frameworks.
#include "platform/credential_store.h"

#include <CoreFoundation/CoreFoundation.h>
#include <Security/Security.h>

#include <type_traits>

namespace {

constexpr const char* SERVICE = "Pinchlet";

struct CfRelease {
    void operator()(CFTypeRef object) const
    {
        if (object)
            CFRelease(object);
    }
};
template <typename T> using Cf = std::unique_ptr<std::remove_pointer_t<T>, CfRelease>;

Cf<CFStringRef> cf_string(const std::string& text)
{
    return Cf<CFStringRef>(CFStringCreateWithBytes(nullptr, reinterpret_cast<const UInt8*>(text.data()),
                                                   static_cast<CFIndex>(text.size()), kCFStringEncodingUTF8, false));
}

// The query that names one entry; more pairs can be added by the caller.
Cf<CFMutableDictionaryRef> entry_query(CFStringRef service, CFStringRef account)
{
    Cf<CFMutableDictionaryRef> query(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    CFDictionarySetValue(query.get(), kSecClass, kSecClassGenericPassword);
    CFDictionarySetValue(query.get(), kSecAttrService, service);
    CFDictionarySetValue(query.get(), kSecAttrAccount, account);
    return query;
}

class KeychainStore : public CredentialStore {
public:
    std::string load_api_key(const std::string& entry) override
    {
        auto service = cf_string(SERVICE);
        auto account = cf_string(entry);
        auto query = entry_query(service.get(), account.get());
        CFDictionarySetValue(query.get(), kSecReturnData, kCFBooleanTrue);
        CFDictionarySetValue(query.get(), kSecMatchLimit, kSecMatchLimitOne);
        // A lookup never shows a prompt: an item that would need the user's authentication is
        // skipped, so a locked item counts as missing.
        CFDictionarySetValue(query.get(), kSecUseAuthenticationUI, kSecUseAuthenticationUISkip);
        CFTypeRef found = nullptr;
        if (SecItemCopyMatching(query.get(), &found) != errSecSuccess || found == nullptr)
            return {};
        Cf<CFDataRef> data(static_cast<CFDataRef>(found));
        return std::string(reinterpret_cast<const char*>(CFDataGetBytePtr(data.get())),
                           static_cast<std::size_t>(CFDataGetLength(data.get())));
    }

    bool store_api_key(const std::string& entry, const std::string& key) override
    {
        auto service = cf_string(SERVICE);
        auto account = cf_string(entry);
        Cf<CFDataRef> secret(
            CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(key.data()), static_cast<CFIndex>(key.size())));
        auto query = entry_query(service.get(), account.get());
        Cf<CFMutableDictionaryRef> change(
            CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
        CFDictionarySetValue(change.get(), kSecValueData, secret.get());
        OSStatus status = SecItemUpdate(query.get(), change.get());
        if (status == errSecItemNotFound) {
            CFDictionarySetValue(query.get(), kSecValueData, secret.get());
            status = SecItemAdd(query.get(), nullptr);
        }
        return status == errSecSuccess;
    }
};

} // namespace

std::shared_ptr<CredentialStore> make_credential_store()
{
    return std::make_shared<KeychainStore>();
}
