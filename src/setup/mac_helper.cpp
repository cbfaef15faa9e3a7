#include "setup/mac_helper.h"

#include "app/pet.h"
#include "core/error_log.h"
#include "platform/run_quiet.h"

namespace {

std::string command_line(const std::vector<std::string>& words)
{
    std::string line;
    for (const auto& word : words) {
        if (!line.empty())
            line += ' ';
        line += word;
    }
    return line;
}

bool attempt(const std::vector<std::string>& command, double timeout)
{
    const ChildRun run = run_child(command, timeout);
    if (!run.finished)
        log_err("mac_helper", command_line(command) + ": could not start or ran out of time");
    return run.finished && run.exit_code == 0;
}

} // namespace

std::string install_helper(const HelperInstaller& installer, double timeout, const std::function<bool()>& reload)
{
    auto retry = installer.command;
    retry.push_back(installer.retry_option);
    if (!attempt(installer.command, timeout) && !attempt(retry, timeout))
        return std::string("Couldn't install the Mac helper 😿 Run this in Terminal, then start me again: ")
            .append(installer.by_hand);
    return reload() ? HELPER_ON : HELPER_NEEDS_RESTART;
}

void install_mac_helper(Pet& pet, const std::function<void(std::function<void()>)>& start_worker, MacHelper helper)
{
    pet.say(HELPER_INSTALLING);
    start_worker([q = pet.q, helper = std::move(helper)] {
        q->say(install_helper(helper.installer, MAC_HELPER_TIMEOUT_S, helper.reload_facility));
    });
}
