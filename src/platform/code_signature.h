#pragma once

#include <filesystem>
#include <string>

// Whether an executable may replace the running program: it carries a valid code signature that
// the system accepts (Authenticode on Windows), made with the same certificate key as the
// signature of `signed_like` (the running program's own executable), so that a file signed by
// anyone else is refused even where the system would trust its certificate. Empty when it may;
// otherwise why not. Systems without such a check always say why.
std::string code_signature_problem(const std::filesystem::path& file, const std::filesystem::path& signed_like);
