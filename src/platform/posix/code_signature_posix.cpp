#include "platform/code_signature.h"

std::string code_signature_problem(const std::filesystem::path&, const std::filesystem::path&)
{
    return "signature check not supported on this system";
}
