#pragma once

#include <filesystem>
#include <string>

// Whether an executable carries a valid code signature that the system trusts (Authenticode on
// Windows). Empty when it does; otherwise why not. Systems without such a check always say why.
std::string code_signature_problem(const std::filesystem::path& file);
