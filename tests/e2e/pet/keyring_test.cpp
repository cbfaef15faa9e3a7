#include "pet_process.h"
#include "secret_service.h"

using namespace std::chrono_literals;

class KeyringTest : public xdesk::XDesktopTest { };

// A Secret Service that never answers must not keep the pet from appearing.
TEST_F(KeyringTest, FrozenSecretServiceDoesNotHoldUpTheStart)
{
    PrivateSecretService service;
    ASSERT_TRUE(service.ready()) << service.error();
    service.freeze();
    e2e::PetProcess pet;
    const auto launched = std::chrono::steady_clock::now();
    pet.start(service.bus_address());
    EXPECT_TRUE(e2e::wait_main_window(5s));
    EXPECT_LT(std::chrono::steady_clock::now() - launched, 3s);
    EXPECT_TRUE(pet.running());
    service.thaw();
}
