#include <gtest/gtest.h>

#include "platform/code_signature.h"
#include "platform/process_integration.h"
#include "temp_dir.h"

#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// This test program carries no signature; a file that is no executable at all is refused too.
TEST(WindowsCodeSignature, RefusesUnsignedFiles)
{
    const auto own = own_executable();
    EXPECT_NE(code_signature_problem(own, own), "");
    TempDir dir;
    EXPECT_NE(code_signature_problem(dir.write("fake.exe", "MZ not really"), own), "");
    EXPECT_NE(code_signature_problem(dir / "missing.exe", own), "");
}

// Files signed by scripts/windows/sign-test-files.sh, in the folder PINCHLET_SIGNED_FILES names:
// only an update signed with the installed program's certificate passes. Wine's WinVerifyTrust
// checks the signature against the file but accepts a certificate no trusted root vouches for, so
// under wine the same-signer comparison is what refuses the other certificate; on Windows the
// test certificate would have to be trusted first.
TEST(WindowsCodeSignature, OnlyTheInstalledProgramsSignerPasses)
{
    const char* folder = std::getenv("PINCHLET_SIGNED_FILES");
    if (!folder)
        GTEST_SKIP() << "PINCHLET_SIGNED_FILES is not set (scripts/windows/wine-tests.sh sets it)";
    const fs::path files(folder);
    const fs::path installed = files / "installed.exe";
    ASSERT_TRUE(fs::exists(installed));
    EXPECT_EQ(code_signature_problem(files / "update.exe", installed), "");
    EXPECT_EQ(code_signature_problem(installed, installed), "");
    EXPECT_NE(code_signature_problem(files / "other-signer.exe", installed), "");
    for (const char* file : {"tampered.exe", "unsigned.exe"})
        EXPECT_NE(code_signature_problem(files / file, installed).find("WinVerifyTrust"), std::string::npos) << file;
    // An unsigned running program (a build made at home) accepts no update at all.
    EXPECT_NE(code_signature_problem(files / "update.exe", files / "unsigned.exe"), "");
}

} // namespace
