#include <gtest/gtest.h>

#include "app/bubble.h"
#include "pet_fixture.h"
#include "setup/mac_helper.h"

namespace {

class MacHelperMenuAction : public PetTest { };

TEST_F(MacHelperMenuAction, SaysItStartedAndTheWorkerReportsOnceThroughTheQueue)
{
    std::function<void()> job;
    install_mac_helper(pet(), [&](std::function<void()> work) { job = std::move(work); },
                       {{{"/bin/sh", "-c", "exit 1"}, "--retry", "type-this --now"},
                        [] { return true; },
                        [] {
                            ADD_FAILURE() << "nothing to look for after a failed install";
                            return false;
                        }});
    ASSERT_TRUE(pet().bubble);
    EXPECT_EQ(pet().bubble->text().toStdString(), HELPER_INSTALLING) << "the menu action returns before any install";
    ASSERT_TRUE(job);
    job();
    const auto message = pet().q->take();
    ASSERT_TRUE(message);
    EXPECT_EQ(message->kind, MessageKind::say);
    EXPECT_EQ(message->text,
              "Couldn't install the Mac helper 😿 Run this in Terminal, then start me again: type-this --now");
    EXPECT_FALSE(pet().q->take()) << "exactly one message follows";
}

} // namespace
