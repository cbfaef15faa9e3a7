// The root's entry points for the menu's key and update items.
#include "pinchlet/pinchlet.h"

#include "setup/api_key_entry.h"

void Pinchlet::set_api_key()
{
    ::set_api_key(pet, *svc.keys, svc.store, svc.ai.user_name);
}

void Pinchlet::check_update(bool manual)
{
    updates.check_update(manual);
}
