#include "platform/system.h"

const bool IS_WIN = false;
const bool IS_MAC = true;
