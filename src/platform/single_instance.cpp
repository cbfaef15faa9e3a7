#include "platform/single_instance.h"

#include <cstdlib>

void single_instance()
{
    if (!acquire_single_instance())
        std::_Exit(0);
}
