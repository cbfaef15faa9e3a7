#include "platform/posix/opener.h"

#include "platform/browser.h"
#include "platform/posix/child_process.h"

#include <system_error>

std::string open_with(const std::string& program, const std::string& url)
{
    const ChildWait run = start_child_and_wait({program, url}, OPENER_WAIT_S);
    if (run.spawn_error)
        return program + " could not be started: " + std::generic_category().message(run.spawn_error);
    if (!run.exit_code || *run.exit_code == 0)
        return {};
    if (*run.exit_code < 0)
        return program + " was ended by a signal";
    return program + " ended with status " + std::to_string(*run.exit_code);
}
