#include "platform/run_quiet.h"

#include "core/utf8_text.h"

std::string run_quiet(const std::vector<std::string>& cmd, double timeout)
{
    ChildRun run = run_child(cmd, timeout);
    if (!run.finished)
        return {};
    std::optional<std::string> text = system_text_to_utf8(std::move(run.output));
    return text ? std::string(trim_space(*text)) : std::string();
}
