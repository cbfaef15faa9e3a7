#include "platform/macos/quartz.h"

#include <mutex>

#include "platform/shared_library.h"

namespace {

constexpr uint32_t UTF8 = 0x08000100; // kCFStringEncodingUTF8

// A framework's exported CFStringRef constant.
bool bind_key(const SharedLibrary& lib, CFTypeRef& slot, const char* symbol)
{
    auto* address = static_cast<CFTypeRef*>(lib.symbol(symbol));
    slot = address ? *address : nullptr;
    return slot != nullptr;
}

std::optional<Quartz> load()
{
    const SharedLibrary cg({"/System/Library/Frameworks/CoreGraphics.framework/CoreGraphics",
                            "/System/Library/Frameworks/ApplicationServices.framework/ApplicationServices"});
    const SharedLibrary cf({"/System/Library/Frameworks/CoreFoundation.framework/CoreFoundation"});
    if (!cg.loaded() || !cf.loaded())
        return std::nullopt;
    Quartz q;
    bool ok = cg.bind(q.CGWindowListCopyWindowInfo, "CGWindowListCopyWindowInfo")
        && cg.bind(q.CGEventSourceSecondsSinceLastEventType, "CGEventSourceSecondsSinceLastEventType")
        && cg.bind(q.CGWarpMouseCursorPosition, "CGWarpMouseCursorPosition")
        && bind_key(cg, q.key_layer, "kCGWindowLayer") && bind_key(cg, q.key_owner, "kCGWindowOwnerName")
        && bind_key(cg, q.key_bounds, "kCGWindowBounds") && cf.bind(q.CFArrayGetCount, "CFArrayGetCount")
        && cf.bind(q.CFArrayGetValueAtIndex, "CFArrayGetValueAtIndex")
        && cf.bind(q.CFDictionaryGetValue, "CFDictionaryGetValue") && cf.bind(q.CFGetTypeID, "CFGetTypeID")
        && cf.bind(q.CFNumberGetTypeID, "CFNumberGetTypeID") && cf.bind(q.CFStringGetTypeID, "CFStringGetTypeID")
        && cf.bind(q.CFDictionaryGetTypeID, "CFDictionaryGetTypeID") && cf.bind(q.CFNumberGetValue, "CFNumberGetValue")
        && cf.bind(q.CFStringGetCString, "CFStringGetCString") && cf.bind(q.CFRelease, "CFRelease");
    CFTypeRef (*make_string)(CFTypeRef, const char*, uint32_t) = nullptr;
    if (!ok || !cf.bind(make_string, "CFStringCreateWithCString"))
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
