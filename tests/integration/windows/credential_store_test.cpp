// The Credential Manager of wine's private prefix (or of Windows), with entries of the test's own.
#include <gtest/gtest.h>

#include <windows.h>
#include <wincred.h>

#include "platform/credential_store.h"

namespace {

class WindowsCredentials : public ::testing::Test {
protected:
    ~WindowsCredentials() override
    {
        for (const wchar_t* entry : {L"Pinchlet/test_key", L"Pinchlet/test_other"})
            CredDeleteW(entry, CRED_TYPE_GENERIC, 0);
    }
    std::shared_ptr<CredentialStore> store = make_credential_store();
};

TEST_F(WindowsCredentials, StoresReadsAndReplacesKeysAsWritten)
{
    EXPECT_EQ(store->load_api_key("test_key"), "");
    const std::string key = "sk-\xC3\xA9t\xC3\xA9-\xF0\x9F\xA6\x80-123";
    ASSERT_TRUE(store->store_api_key("test_key", key));
    EXPECT_EQ(store->load_api_key("test_key"), key);
    ASSERT_TRUE(store->store_api_key("test_key", "second"));
    EXPECT_EQ(store->load_api_key("test_key"), "second");
    EXPECT_EQ(store->load_api_key("test_other"), "");
}

TEST_F(WindowsCredentials, FilesEachEntryUnderTheProgramsOwnTarget)
{
    ASSERT_TRUE(store->store_api_key("test_other", "abc"));
    PCREDENTIALW credential = nullptr;
    ASSERT_TRUE(CredReadW(L"Pinchlet/test_other", CRED_TYPE_GENERIC, 0, &credential));
    EXPECT_EQ(std::wstring(credential->UserName), L"Pinchlet");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(credential->CredentialBlob), credential->CredentialBlobSize),
              "abc");
    CredFree(credential);
}

// The store refuses a secret larger than a credential can hold; the old key stays.
TEST_F(WindowsCredentials, ReportsARefusedKeyAndKeepsTheOldOne)
{
    ASSERT_TRUE(store->store_api_key("test_key", "old"));
    EXPECT_FALSE(store->store_api_key("test_key", std::string(CRED_MAX_CREDENTIAL_BLOB_SIZE + 1, 'k')));
    EXPECT_EQ(store->load_api_key("test_key"), "old");
}

} // namespace
