#include "platform/single_instance.h"

#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void refuse(int port)
{
    // The exit stays quiet for everyone else; one line on standard error tells a user who started
    // the pet from a terminal what stopped it (on a shared machine, someone else's pet or program).
    std::fprintf(stderr, "pinchlet: not starting: %s\n", single_instance_refusal(port).c_str());
    std::fflush(stderr);
    std::_Exit(0);
}

} // namespace

void single_instance(int port)
{
    if (!acquire_single_instance(port))
        refuse(port);
}

void check_single_instance(int port)
{
    if (single_instance_taken(port))
        refuse(port);
}
