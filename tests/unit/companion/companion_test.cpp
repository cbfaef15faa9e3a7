#include "app/bubble.h"
#include "pet_fixture.h"

#include <nlohmann/json.hpp>

class CompanionTest : public PetTest {
protected:
    void companion_says(long long id, const std::string& text)
    {
        dir.write("couple_bimsy.json",
                  "{\"ts\": " + std::to_string(clock.wall()) + ", \"say\": {\"id\": " + std::to_string(id)
                      + ", \"text\": \"" + text + "\", \"at\": " + std::to_string(clock.wall()) + "}}");
    }
    std::string bubble_text() { return pet().bubble ? pet().bubble->text().toStdString() : ""; }
};

TEST_F(CompanionTest, ShowsAFreshLineByThePetsState)
{
    struct Case {
        PetState state;
        PetState after; // waving when the line is waved
        bool shown;
    };
    const Case cases[] = {
        {PetState::idle, PetState::waving, true},          {PetState::walking, PetState::waving, true},
        {PetState::waving, PetState::waving, true},        {PetState::air, PetState::air, true},
        {PetState::dazed, PetState::dazed, true},          {PetState::playing, PetState::playing, true},
        {PetState::sleeping, PetState::sleeping, false},   {PetState::napping, PetState::napping, false},
        {PetState::intervene, PetState::intervene, false},
    };
    long long id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(state_name(c.state)));
        Pet& p = still_pet();
        p.close_bubble();
        p.state = c.state;
        companion_says(++id, "hello from her");
        root().companion._couple_poll();
        EXPECT_EQ(p.state, c.after);
        EXPECT_EQ(bubble_text(), c.shown ? "hello from her" : "");
        EXPECT_EQ(root().companion.exchange.couple_said, id) << "taken, shown or not";
    }
}

TEST_F(CompanionTest, WritesItsFileAndMissesTheCompanionOnce)
{
    Pet& p = still_pet();
    p.x = 512.6;
    p.y = 300.2;
    p.publish_event("dazed");
    companion_says(1, "hi");
    root().companion._couple_poll();
    const auto mine = nlohmann::json::parse(dir.read("couple_pinchlet.json"));
    EXPECT_EQ(mine["pos"], nlohmann::json::array({512, 300}));
    EXPECT_EQ(mine["said"], 0) << "written before the line came";
    EXPECT_EQ(mine["state"], "idle") << "as it was when written, before the line came";
    EXPECT_EQ(mine["ev"]["kind"], "dazed");

    p.state = PetState::idle;
    std::filesystem::remove(dir / "couple_bimsy.json");
    root().companion._couple_poll();
    EXPECT_EQ(bubble_text(), "Bou?? Bou kothay gelo... 🥺");
    EXPECT_EQ(p.state, PetState::idle) << "said, not waved";
    EXPECT_EQ(nlohmann::json::parse(dir.read("couple_pinchlet.json"))["said"], 1);
    p.close_bubble();
    root().companion._couple_poll();
    EXPECT_EQ(bubble_text(), "");
}
