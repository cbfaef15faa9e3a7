#pragma once

#include <cstdint>
#include <optional>

// The Quartz window and event services of macOS, loaded from the system frameworks at run time
// on first use. Missing ones are remembered as missing until reset_quartz().

using CFTypeRef = const void*;

struct QuartzPoint {
    double x = 0.0, y = 0.0; // CGPoint
};

struct Quartz {
    // CoreGraphics
    CFTypeRef (*CGWindowListCopyWindowInfo)(uint32_t options, uint32_t relative_to) = nullptr;
    double (*CGEventSourceSecondsSinceLastEventType)(int32_t state, uint32_t type) = nullptr;
    int32_t (*CGWarpMouseCursorPosition)(QuartzPoint point) = nullptr;
    CFTypeRef key_layer = nullptr;  // kCGWindowLayer
    CFTypeRef key_owner = nullptr;  // kCGWindowOwnerName
    CFTypeRef key_bounds = nullptr; // kCGWindowBounds
    // CoreFoundation
    long (*CFArrayGetCount)(CFTypeRef array) = nullptr;
    CFTypeRef (*CFArrayGetValueAtIndex)(CFTypeRef array, long index) = nullptr;
    CFTypeRef (*CFDictionaryGetValue)(CFTypeRef dict, const void* key) = nullptr;
    unsigned long (*CFGetTypeID)(CFTypeRef value) = nullptr;
    unsigned long (*CFNumberGetTypeID)() = nullptr;
    unsigned long (*CFStringGetTypeID)() = nullptr;
    unsigned long (*CFDictionaryGetTypeID)() = nullptr;
    unsigned char (*CFNumberGetValue)(CFTypeRef number, long type, void* value) = nullptr;
    unsigned char (*CFStringGetCString)(CFTypeRef string, char* buffer, long size, uint32_t encoding) = nullptr;
    void (*CFRelease)(CFTypeRef value) = nullptr;
    // The keys of a window's bounds: "X", "Y", "Width", "Height".
    CFTypeRef key_x = nullptr, key_y = nullptr, key_width = nullptr, key_height = nullptr;
};

// The facility, or nothing when it is not available. The first call tries to load it; later
// calls give the remembered result. Safe from any thread.
std::optional<Quartz> quartz();

// Forgets the remembered result, so that the next quartz() loads afresh (after the helper
// install). A reset and a load never interleave.
void reset_quartz();
