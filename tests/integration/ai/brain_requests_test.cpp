// The requests the pet's brain sends, through the real client to a local fake provider.
#include "ai/brain.h"
#include "ai/prompts.h"
#include "ai_fixture.h"
#include "fake_clock.h"
#include "fake_desktop.h"

#include <chrono>
#include <thread>

namespace {

const std::string JPEG_BYTES("\xff\xd8\xff\xe0\x00\x10JFIF\x00\x01\xff\xd9", 14);

class BrainRequests : public AiFixture {
protected:
    BrainRequests()
    {
        desktop.title = "main.cpp - Editor";
        keys->set_all({"", "", "mis-SECRET-333"});
    }

    // A brain whose workers run on the calling thread, so that a call has finished on return.
    Brain make_brain(WorkerFn start_worker = [](std::function<void()> work) { work(); })
    {
        return Brain(
            clock, rng, borrowed<Desktop>(desktop), borrowed(queue), keys, settings, http_ptr,
            [this] { return happiness; }, [this] { return shot; },
            [this](const std::string& text) { bubbles.push_back(text); }, std::move(start_worker));
    }

    nlohmann::json sent_body(std::size_t i = 0) const
    {
        auto requests = provider.requests();
        return i < requests.size() ? nlohmann::json::parse(requests[i].body) : nlohmann::json();
    }

    std::string expected_brain_prompt(const std::string& extra) const
    {
        return brain_prompt("main.cpp - Editor", 64, extra, "Sam", prompt_time(static_cast<std::time_t>(clock.wall())));
    }

    FakeClock clock;
    ScriptedRng rng;
    FakeDesktop desktop;
    std::shared_ptr<HttpClient> http_ptr = make_http_client();
    int happiness = 64;
    std::optional<std::filesystem::path> shot;
    std::vector<std::string> bubbles;
};

TEST_F(BrainRequests, BrainNowSendsTheBrainPromptWithItsExtra)
{
    provider.answer(MISTRAL_PATH, {200, chat_reply("Coding again?")});
    make_brain().brain_now("Be brief.");

    auto body = sent_body();
    EXPECT_EQ(body["messages"][0]["content"][0]["text"], expected_brain_prompt("Be brief."));
    EXPECT_EQ(body["messages"][0]["content"].size(), 1u);
    EXPECT_EQ(body["max_tokens"], 100);
    EXPECT_EQ(posted(), std::vector<std::string>{"Coding again?"});
}

TEST_F(BrainRequests, RoastFailingPostsTheRoastFallback)
{
    make_brain().roast_now(); // the unscripted path answers 404

    EXPECT_EQ(sent_body()["messages"][0]["content"][0]["text"],
              expected_brain_prompt(with_name(ROAST_INSTRUCTION, "Sam")));
    EXPECT_EQ(posted(),
              std::vector<std::string>{"I tried to roast you but my brain couldn't reach Mistral. Check your "
                                       "internet... and consider yourself lucky. 🔥"});
}

TEST_F(BrainRequests, HelpWithAScreenshotSendsTheHelpPromptAndTheImage)
{
    shot = dir.write("pinchlet_shot.jpg", JPEG_BYTES);
    provider.answer(MISTRAL_PATH, {200, chat_reply("Fix the typo on line 3.")});
    make_brain().help_now(true);

    auto body = sent_body();
    EXPECT_EQ(body["messages"][0]["content"][0]["text"], help_prompt("main.cpp - Editor", "Sam"));
    EXPECT_EQ(body["messages"][0]["content"][1]["image_url"], "data:image/jpeg;base64,/9j/4AAQSkZJRgAB/9k=");
    EXPECT_EQ(body["max_tokens"], 160);
    EXPECT_EQ(posted(), std::vector<std::string>{"Fix the typo on line 3."});
}

// Without a screenshot the help request becomes a brain request with the work-tip instruction;
// only the request from the menu (not quiet) is announced and has a fallback.
TEST_F(BrainRequests, HelpWithoutAScreenshotAsksForAWorkTip)
{
    for (bool quiet : {true, false}) {
        SCOPED_TRACE(quiet ? "quiet" : "from the menu");
        FakeProvider failing; // answers 404
        settings.mistral_url = failing.url();
        bubbles.clear();
        make_brain().help_now(quiet);

        ASSERT_EQ(failing.requests().size(), 1u);
        auto body = nlohmann::json::parse(failing.requests()[0].body);
        EXPECT_EQ(body["messages"][0]["content"][0]["text"], expected_brain_prompt(WORK_TIP_INSTRUCTION));
        EXPECT_EQ(body["messages"][0]["content"].size(), 1u);
        EXPECT_EQ(body["max_tokens"], 100);
        std::vector<std::string> announced;
        if (!quiet)
            announced.push_back("Let me look at your screen, Sam... 🔍");
        EXPECT_EQ(bubbles, announced);
        std::vector<std::string> fallback;
        if (!quiet)
            fallback.push_back(
                "Hmm, I looked but my brain didn't answer. Check internet / Mistral key, then ask me again?");
        said.clear();
        EXPECT_EQ(posted(), fallback);
    }
}

TEST_F(BrainRequests, GuiThreadNeverWaitsForTheProvider)
{
    provider.answer(MISTRAL_PATH, {200, chat_reply("finally"), true}); // held until released
    Brain brain = make_brain(start_detached);

    auto start = std::chrono::steady_clock::now();
    brain.brain_now();
    auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, std::chrono::milliseconds(60));

    // The worker is still waiting for the provider; let it finish before the queue goes away.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (provider.requests().empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(queue.empty());
    provider.release();
    while (queue.empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(posted(), std::vector<std::string>{"finally"});
}

} // namespace
