#include "update/self_update.h"

// Linux and macOS programs are replaced by their package or the user: the update sends the user to
// the download page.
SwapPreparer self_replacement()
{
    return {};
}
