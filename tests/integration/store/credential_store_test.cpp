// The credential store and the start-up key lookup against a real Secret Service (gnome-keyring on a
// private session bus). Every use of libsecret happens in a forked child, so each gets a fresh
// connection; children report through the text they return.
#include "platform/key_lookup.h"
#include "platform/credential_store.h"
#include "secret_service.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <future>
#include <sstream>

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::string describe(const KeySet& keys)
{
    return "openrouter=" + keys.openrouter + ";gemini=" + keys.gemini + ";mistral=" + keys.mistral;
}

// Stores entries (name, key) in order; "stored" or the first failing name.
std::string store_entries(const std::vector<std::pair<std::string, std::string>>& entries)
{
    auto store = make_credential_store();
    for (const auto& [name, key] : entries) {
        if (!store->store_api_key(name, key))
            return "failed " + name;
    }
    return "stored";
}

std::string load_entries()
{
    return describe(load_store_keys(*make_credential_store()));
}

class CredentialStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!service.ready())
            GTEST_SKIP() << service.error();
    }
    // A child in the service's environment.
    ChildOutput in_session(const std::function<std::string()>& body, double time_limit_s = 20.0)
    {
        return run_in_child(
            [&] {
                service.enter();
                return body();
            },
            time_limit_s);
    }

    PrivateSecretService service;
};

} // namespace

TEST_F(CredentialStoreTest, StoredKeysReadBackInANewProcess)
{
    const std::string non_ascii = "cl\u00e9-\u043a\u043b\u044e\u0447-\U0001F980";
    auto stored = in_session([&] {
        return store_entries({{"openrouter_key", "or-1"}, {"gemini_key", non_ascii}, {"mistral_key", "mi-1"}});
    });
    ASSERT_EQ(stored.text, "stored");
    EXPECT_EQ(in_session(load_entries).text, "openrouter=or-1;gemini=" + non_ascii + ";mistral=mi-1");

    // Replacing an entry leaves one entry with the new key, and the others as they were.
    ASSERT_EQ(in_session([] { return store_entries({{"mistral_key", "mi-2"}}); }).text, "stored");
    EXPECT_EQ(in_session(load_entries).text, "openrouter=or-1;gemini=" + non_ascii + ";mistral=mi-2");
}

TEST_F(CredentialStoreTest, MissingEntriesAreEmptyAndTheConfigKeysStand)
{
    auto result = in_session([] {
        if (store_entries({{"gemini_key", "from-store"}, {"mistral_key", ""}}) != "stored")
            return std::string("store failed");
        KeySet file;
        file.gemini = "file-g";
        file.mistral = "file-m";
        file.openrouter = "file-o";
        KeyLookupResult r = lookup_keys(make_credential_store(), file, 5.0);
        return std::string(r.complete ? "complete " : "incomplete ") + describe(r.keys);
    });
    EXPECT_EQ(result.text, "complete openrouter=file-o;gemini=from-store;mistral=file-m");
}

// A locked collection must not lead to an unlock prompt: the locked entry counts as missing.
TEST_F(CredentialStoreTest, LookupInALockedCollectionAsksForNoUnlock)
{
    ASSERT_EQ(in_session([] { return store_entries({{"gemini_key", "locked-away"}}); }).text, "stored");
    ASSERT_TRUE(service.lock_default_collection());
    ASSERT_TRUE(service.start_monitor());
    auto result = in_session([] {
        auto start = Clock::now();
        std::string key = make_credential_store()->load_api_key("gemini_key");
        return "key=" + key + " seconds=" + std::to_string(seconds_since(start));
    });
    std::string calls = service.stop_monitor();
    EXPECT_TRUE(result.text.starts_with("key= ")) << result.text;
    EXPECT_NE(calls.find("member=SearchItems"), std::string::npos) << "the monitor saw the lookup";
    EXPECT_EQ(calls.find("member=Unlock"), std::string::npos) << calls;
    EXPECT_EQ(calls.find("member=Prompt"), std::string::npos) << calls;
}

// A store that does not answer at all: the lookup gives up at the soft deadline with the config
// keys, and the store's keys arrive through the callback once it answers.
TEST_F(CredentialStoreTest, FrozenServiceMissesTheDeadlineAndAnswersLate)
{
    ASSERT_EQ(in_session([] {
                  return store_entries({{"openrouter_key", "late-o"}, {"gemini_key", "late-g"}});
              }).text,
              "stored");
    service.freeze();
    pid_t keyring = service.keyring_pid();
    auto result = in_session([keyring] {
        KeySet file;
        file.gemini = "file-g";
        file.mistral = "file-m";
        auto late = std::make_shared<std::promise<KeySet>>();
        auto start = Clock::now();
        KeyLookupResult r =
            lookup_keys(make_credential_store(), file, 2.0, [late](const KeySet& keys) { late->set_value(keys); });
        std::ostringstream out;
        out << (r.complete ? "complete " : "incomplete ") << describe(r.keys) << "\nwaited=" << seconds_since(start)
            << "\n";
        kill(keyring, SIGCONT);
        auto answer = late->get_future();
        if (answer.wait_for(std::chrono::seconds(10)) == std::future_status::ready)
            out << "late " << describe(answer.get()) << "\n";
        else
            out << "no late answer\n";
        return out.str();
    });
    service.thaw();
    ASSERT_TRUE(result.finished) << result.text;
    std::istringstream lines(result.text);
    std::string first, waited, late;
    std::getline(lines, first);
    std::getline(lines, waited);
    std::getline(lines, late);
    EXPECT_EQ(first, "incomplete openrouter=;gemini=file-g;mistral=file-m");
    double seconds = std::stod(waited.substr(waited.find('=') + 1));
    EXPECT_GE(seconds, 1.9);
    EXPECT_LT(seconds, 3.0);
    EXPECT_EQ(late, "late openrouter=late-o;gemini=late-g;mistral=file-m");
}

// No Secret Service at all: the lookup fails fast, well before the deadline.
TEST(CredentialStoreAbsent, LookupReturnsTheConfigKeysAtOnce)
{
    PrivateSecretService empty_bus(false);
    if (!empty_bus.ready())
        GTEST_SKIP() << empty_bus.error();
    struct Case {
        const char* what;
        std::string address;
    };
    const Case cases[] = {
        {"a bus on which nothing serves the secrets", empty_bus.bus_address()},
        {"no bus at all", "unix:path=/nonexistent/pinchlet-test-bus"},
    };
    for (const auto& c : cases) {
        auto result = run_in_child([&] {
            empty_bus.enter();
            setenv("DBUS_SESSION_BUS_ADDRESS", c.address.c_str(), 1);
            KeySet file;
            file.mistral = "file-m";
            auto start = Clock::now();
            KeyLookupResult r = lookup_keys(make_credential_store(), file, 2.0);
            std::string direct = make_credential_store()->store_api_key("gemini_key", "x") ? "stored" : "not stored";
            return std::string(r.complete ? "complete " : "incomplete ") + describe(r.keys) + " " + direct
                + " seconds=" + std::to_string(seconds_since(start));
        });
        EXPECT_TRUE(result.text.starts_with("complete openrouter=;gemini=;mistral=file-m not stored seconds=0."))
            << c.what << ": " << result.text;
    }
}

// The command README gives users for storing a key by hand, run as written, is what the pet reads.
TEST_F(CredentialStoreTest, AKeyStoredWithSecretToolAsReadmeSaysIsRead)
{
    auto result = in_session([] {
        const int stored = std::system("printf 'sk-or-by-hand' | secret-tool store --label='Pinchlet: OpenRouter key' "
                                       "xdg:schema app.pinchlet.ApiKey service pinchlet entry openrouter_key");
        return stored == 0 ? load_entries() : std::string("secret-tool failed");
    });
    EXPECT_EQ(result.text, "openrouter=sk-or-by-hand;gemini=;mistral=");
}
