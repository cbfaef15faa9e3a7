#pragma once

// A real XEmbed tray host on the test's display, and the pet's icon as it embedded it.
#include <sys/types.h>

#include <optional>

#include "pet_process.h"

namespace e2e {

// trayer, an XEmbed system tray, at the top right of the test display while the test runs.
class XEmbedTray {
public:
    XEmbedTray();
    ~XEmbedTray();
    XEmbedTray(const XEmbedTray&) = delete;
    XEmbedTray& operator=(const XEmbedTray&) = delete;
    bool ok() const { return ok_; }

private:
    pid_t pid_ = -1;
    bool ok_ = false;
};

// The pet's window inside another program's window, shown, with its place on the screen: the
// icon as the tray embedded it.
std::optional<Window> embedded_icon(pid_t pet);

} // namespace e2e
