#include <windows.h>

#include "platform/single_instance.h"

bool acquire_single_instance(int)
{
    // No namespace prefix: one pet per logon session. The handle is kept open (never closed)
    // for the whole life of the process.
    HANDLE mutex = CreateMutexW(nullptr, FALSE, L"PinchletPetSingleton");
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        if (mutex)
            CloseHandle(mutex);
        return false;
    }
    return true;
}

bool single_instance_taken(int)
{
    HANDLE mutex = CreateMutexW(nullptr, FALSE, L"PinchletPetSingleton");
    const bool taken = GetLastError() == ERROR_ALREADY_EXISTS;
    if (mutex)
        CloseHandle(mutex); // the last handle of a mutex made here: it goes again
    return taken;
}

std::string single_instance_refusal(int)
{
    return "another pet holds the mutex \"PinchletPetSingleton\" in this session";
}
