// Stand-in for the Keychain item interface of the Security framework (see ../README.md).
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#define PINCHLET_STUB_DEPRECATED(why) __attribute__((deprecated(why)))

enum : OSStatus {
    errSecSuccess = 0,
    errSecItemNotFound = -25300,
    errSecInteractionNotAllowed = -25308,
};

extern "C" {
extern const CFStringRef kSecClass;
extern const CFStringRef kSecClassGenericPassword;
extern const CFStringRef kSecAttrService;
extern const CFStringRef kSecAttrAccount;
extern const CFStringRef kSecReturnData;
extern const CFStringRef kSecValueData;
extern const CFStringRef kSecMatchLimit;
extern const CFStringRef kSecMatchLimitOne;
extern const CFStringRef kSecUseAuthenticationContext;
extern const CFStringRef kSecUseAuthenticationUI;
// Deprecated since macOS 11: an LAContext with interactionNotAllowed replaces them.
extern const CFStringRef kSecUseAuthenticationUIAllow
    PINCHLET_STUB_DEPRECATED("use kSecUseAuthenticationContext with LAContext.interactionNotAllowed");
extern const CFStringRef kSecUseAuthenticationUIFail
    PINCHLET_STUB_DEPRECATED("use kSecUseAuthenticationContext with LAContext.interactionNotAllowed");
// Still documented: items that would need the user's authentication are left out silently.
extern const CFStringRef kSecUseAuthenticationUISkip;

OSStatus SecItemCopyMatching(CFDictionaryRef query, CFTypeRef* result);
OSStatus SecItemAdd(CFDictionaryRef attributes, CFTypeRef* result);
OSStatus SecItemUpdate(CFDictionaryRef query, CFDictionaryRef attributes_to_update);
}
