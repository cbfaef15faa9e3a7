#include "platform/windows/window_events_windows.h"

#include <algorithm>
#include <utility>

namespace {

// The hooks of every live WindowEvents, all on the GUI thread: the system's callback names only
// its hook.
std::vector<std::pair<HWINEVENTHOOK, WindowEvents*>>& owners()
{
    static std::vector<std::pair<HWINEVENTHOOK, WindowEvents*>> hooks;
    return hooks;
}

// The event ranges that change what the pet stands on or whether a fullscreen window is in front.
constexpr std::pair<DWORD, DWORD> EVENT_RANGES[] = {
    {EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND},
    {EVENT_SYSTEM_MINIMIZESTART, EVENT_SYSTEM_MINIMIZEEND},
    {EVENT_OBJECT_CREATE, EVENT_OBJECT_NAMECHANGE}, // created, destroyed, shown, hidden, moved, retitled
};

// Events about a top-level window itself, not about its controls, caret or the pointer. A closed
// window may be gone by the time its event is handled: it counts.
bool about_a_top_level_window(HWND window, LONG object, LONG child)
{
    if (object != OBJID_WINDOW || child != CHILDID_SELF || !window)
        return false;
    return !IsWindow(window) || GetAncestor(window, GA_ROOT) == window;
}

} // namespace

WindowEvents::WindowEvents(std::function<void()> changed) : changed_(std::move(changed))
{
    for (auto [first, last] : EVENT_RANGES) {
        HWINEVENTHOOK hook = SetWinEventHook(first, last, nullptr, &WindowEvents::on_event, 0, 0,
                                             WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
        if (!hook) { // told of only some changes, the pet would miss the others
            unhook();
            return;
        }
        hooks_.push_back(hook);
        owners().emplace_back(hook, this);
    }
}

WindowEvents::~WindowEvents()
{
    unhook();
}

void WindowEvents::unhook()
{
    for (HWINEVENTHOOK hook : hooks_)
        UnhookWinEvent(hook);
    hooks_.clear();
    std::erase_if(owners(), [this](const auto& owner) { return owner.second == this; });
}

void CALLBACK WindowEvents::on_event(HWINEVENTHOOK hook, DWORD, HWND window, LONG object, LONG child, DWORD, DWORD)
{
    if (!about_a_top_level_window(window, object, child))
        return;
    auto& hooks = owners();
    auto found = std::find_if(hooks.begin(), hooks.end(), [hook](const auto& owner) { return owner.first == hook; });
    if (found != hooks.end())
        found->second->note();
}

void WindowEvents::note()
{
    if (std::exchange(posted_, true))
        return;
    QMetaObject::invokeMethod(
        &context_,
        [this] {
            posted_ = false;
            changed_();
        },
        Qt::QueuedConnection);
}
