#include <gtest/gtest.h>

#include "platform/code_signature.h"
#include "platform/process_integration.h"
#include "temp_dir.h"

namespace {

// This test program carries no signature; a file that is no executable at all is refused too.
TEST(WindowsCodeSignature, RefusesUnsignedFiles)
{
    EXPECT_NE(code_signature_problem(own_executable()), "");
    TempDir dir;
    EXPECT_NE(code_signature_problem(dir.write("fake.exe", "MZ not really")), "");
    EXPECT_NE(code_signature_problem(dir / "missing.exe"), "");
}

} // namespace
