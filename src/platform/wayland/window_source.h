#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/error_log.h"
#include "platform/compositor_windows.h"

// Where a Wayland compositor's windows come from: a shell extension, a compositor script, an IPC
// socket. It is told of changes and never waits for the compositor; everything here runs on the
// GUI thread.
class WindowSource {
public:
    // The whole list after each change; nothing while the compositor does not tell (it never
    // answered, its part is missing, or it went away).
    using Told = std::function<void(std::optional<std::vector<CompositorWindow>>)>;
    // What the user can do to have the windows told, said at most once.
    using Notice = std::function<void(const std::string&)>;

    virtual ~WindowSource() = default;
    virtual void start(Told told, Notice notice) = 0;
    // Whether every window moved or resized is told; a source that cannot tell looks again
    // when the window tops are read (what it finds is told as a change).
    virtual bool tells_moves() const { return true; }
    virtual void refresh() { }
};

// Runs a handler of a source's own (a reply, a signal) so that nothing it throws reaches the event
// loop: a failure is logged under `tag`.
template <class F> void source_guarded(const char* tag, F&& handler) noexcept
{
    try {
        handler();
    } catch (const std::exception& e) {
        log_err(tag, e.what());
    } catch (...) {
        log_err(tag, "an unknown failure");
    }
}
