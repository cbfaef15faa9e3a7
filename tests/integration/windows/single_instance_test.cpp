#include <gtest/gtest.h>

#include <windows.h>

#include "platform/single_instance.h"

namespace {

// The named mutex is taken once per session: a second try (as a second pet would make) is
// refused and told what holds the token, and the mutex stays held.
TEST(WindowsSingleInstance, TheNamedMutexAdmitsOnePet)
{
    ASSERT_TRUE(acquire_single_instance());
    EXPECT_FALSE(acquire_single_instance());
    EXPECT_EQ(single_instance_refusal(SINGLE_INSTANCE_PORT),
              "another pet holds the mutex \"PinchletPetSingleton\" in this session");
    HANDLE again = OpenMutexW(SYNCHRONIZE, FALSE, L"PinchletPetSingleton");
    EXPECT_NE(again, nullptr);
    if (again)
        CloseHandle(again);
}

} // namespace
