#include "build_info.h"
#include "update/windows_swap.h"

SwapPreparer self_replacement()
{
    return PACKAGED_BUILD ? SwapPreparer(prepare_windows_swap) : SwapPreparer();
}
