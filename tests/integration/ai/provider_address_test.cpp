// An address with a path, over the wire: the request goes to the local server the user named,
// at the endpoint's path joined to the address's path.
#include "ai_fixture.h"
#include "core/config.h"

namespace {

class ProviderAddressOverTheWire : public AiFixture { };

TEST_F(ProviderAddressOverTheWire, APathInTheAddressIsTheBaseOfTheEndpoint)
{
    for (const char* suffix : {"/api/", "/api"}) {
        Config c = config_from(nlohmann::ordered_json{{"openrouter_url", provider.url() + suffix}});
        settings.openrouter_url = c.openrouter_url;
        keys->set_all(KeySet{"sk-or-SECRET-111", "", ""});
        provider.answer("/api" + OPENROUTER_PATH, {200, chat_reply("from the local model")});
        ask("hi");
    }
    EXPECT_EQ(asked_paths(), (std::vector<std::string>{"/api" + OPENROUTER_PATH, "/api" + OPENROUTER_PATH}));
    EXPECT_EQ(posted(), (std::vector<std::string>{"from the local model", "from the local model"}));
}

} // namespace
