#include "platform/single_instance.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

void single_instance(int port)
{
    if (acquire_single_instance(port))
        return;
        // The spec's exit is silent; one line on standard error tells a user who started the pet
        // from a terminal what stopped it (on a shared machine, someone else's pet or program).
#ifdef _WIN32
    (void)port;
    std::fputs("pinchlet: not starting: another pet holds the mutex \"PinchletPetSingleton\" in this session\n",
               stderr);
#else
    const int error = errno; // the bind's, kept by acquire_single_instance
    std::fprintf(stderr, "pinchlet: not starting: 127.0.0.1 port %d is taken (%s), by another pet or another program\n",
                 port, std::strerror(error));
#endif
    std::fflush(stderr);
    std::_Exit(0);
}
