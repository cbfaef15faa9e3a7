#include "platform/shared_library.h"

#include <windows.h>

SharedLibrary::SharedLibrary(std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if ((handle_ = reinterpret_cast<void*>(LoadLibraryA(name))))
            return;
}

void* SharedLibrary::symbol(const char* name) const
{
    return handle_ ? reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name)) : nullptr;
}
