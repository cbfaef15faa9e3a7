#include "pet_process.h"
#include "platform/credential_store.h"
#include "secret_service.h"

#include <signal.h>

using namespace std::chrono_literals;

class KeyringTest : public xdesk::XDesktopTest { };

// A Secret Service that never answers must not keep the pet from appearing.
TEST_F(KeyringTest, FrozenSecretServiceDoesNotHoldUpTheStart)
{
    PrivateSecretService service;
    ASSERT_TRUE(service.ready()) << service.error();
    service.freeze();
    e2e::PetProcess pet;
    pet.start(service.bus_address());
    // A start held by the frozen service would show nothing before the bus gives up on it (25 s).
    EXPECT_TRUE(e2e::wait_main_window(20s));
    EXPECT_TRUE(pet.running());
    service.thaw();
}

// The pet shows before the credential store answers; stopped before the answer, it keeps the
// "brain" option the user saved, although it never had the key that goes with it.
TEST_F(KeyringTest, StoppedBeforeTheKeysArriveItKeepsTheBrainOption)
{
    PrivateSecretService service;
    ASSERT_TRUE(service.ready()) << service.error();
    const ChildOutput stored = run_in_child([&] {
        service.enter();
        return make_credential_store()->store_api_key("gemini_key", "AIza-e2e-key") ? "stored" : "refused";
    });
    ASSERT_EQ(stored.text, "stored");
    service.freeze();
    e2e::PetProcess pet;
    pet.dir().write("state.json", R"({"brain": true, "commits": 2})");
    pet.start(service.bus_address());
    ASSERT_TRUE(e2e::wait_main_window(30s));
    kill(pet.pid(), SIGTERM);
    EXPECT_EQ(pet.wait_exit(5s), 0);
    EXPECT_EQ(pet.dir().read("state.json"), R"({"brain": true, "commits": 2, "sounds": true, "gravity": true})");
    service.thaw();
}
