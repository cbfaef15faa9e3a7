#include "platform/macos/quartz.h"

#include <dlfcn.h>

#include <mutex>

namespace {

constexpr uint32_t UTF8 = 0x08000100;  // kCFStringEncodingUTF8

void* open_first(std::initializer_list<const char*> paths)
{
    for (const char* path : paths)
        if (void* lib = dlopen(path, RTLD_NOW | RTLD_LOCAL))
            return lib;
    return nullptr;
}

template <typename T>
bool bind(void* lib, T& slot, const char* symbol)
{
    slot = reinterpret_cast<T>(dlsym(lib, symbol));
    return slot != nullptr;
}

// A framework's exported CFStringRef constant.
bool bind_key(void* lib, CFTypeRef& slot, const char* symbol)
{
    auto* address = static_cast<CFTypeRef*>(dlsym(lib, symbol));
    slot = address ? *address : nullptr;
    return slot != nullptr;
}

std::optional<Quartz> load()
{
    void* cg = open_first({"/System/Library/Frameworks/CoreGraphics.framework/CoreGraphics",
                           "/System/Library/Frameworks/ApplicationServices.framework/ApplicationServices"});
    void* cf = open_first({"/System/Library/Frameworks/CoreFoundation.framework/CoreFoundation"});
    if (!cg || !cf)
        return std::nullopt;
    Quartz q;
    bool ok = bind(cg, q.CGWindowListCopyWindowInfo, "CGWindowListCopyWindowInfo")
              && bind(cg, q.CGEventSourceSecondsSinceLastEventType, "CGEventSourceSecondsSinceLastEventType")
              && bind(cg, q.CGWarpMouseCursorPosition, "CGWarpMouseCursorPosition")
              && bind_key(cg, q.key_layer, "kCGWindowLayer") && bind_key(cg, q.key_owner, "kCGWindowOwnerName")
              && bind_key(cg, q.key_bounds, "kCGWindowBounds") && bind(cf, q.CFArrayGetCount, "CFArrayGetCount")
              && bind(cf, q.CFArrayGetValueAtIndex, "CFArrayGetValueAtIndex")
              && bind(cf, q.CFDictionaryGetValue, "CFDictionaryGetValue") && bind(cf, q.CFGetTypeID, "CFGetTypeID")
              && bind(cf, q.CFNumberGetTypeID, "CFNumberGetTypeID") && bind(cf, q.CFStringGetTypeID, "CFStringGetTypeID")
              && bind(cf, q.CFDictionaryGetTypeID, "CFDictionaryGetTypeID")
              && bind(cf, q.CFNumberGetValue, "CFNumberGetValue") && bind(cf, q.CFStringGetCString, "CFStringGetCString")
              && bind(cf, q.CFRelease, "CFRelease");
    CFTypeRef (*make_string)(CFTypeRef, const char*, uint32_t) = nullptr;
    if (!ok || !bind(cf, make_string, "CFStringCreateWithCString"))
        return std::nullopt;
    // Made once per load and kept for the whole run.
    q.key_x = make_string(nullptr, "X", UTF8);
    q.key_y = make_string(nullptr, "Y", UTF8);
    q.key_width = make_string(nullptr, "Width", UTF8);
    q.key_height = make_string(nullptr, "Height", UTF8);
    if (!q.key_x || !q.key_y || !q.key_width || !q.key_height)
        return std::nullopt;
    return q;
}

std::mutex state_mutex;
bool tried = false;
std::optional<Quartz> loaded;

} // namespace

std::optional<Quartz> quartz()
{
    std::lock_guard lock(state_mutex);
    if (!tried) {
        tried = true;
        loaded = load();
    }
    return loaded;
}

void reset_quartz()
{
    std::lock_guard lock(state_mutex);
    tried = false;
    loaded.reset();
}
