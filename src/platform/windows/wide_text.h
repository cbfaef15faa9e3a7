#pragma once

#include <string>
#include <string_view>

// UTF-8 (the program's text) to and from UTF-16 (the Windows API's text). Ill-formed input is
// converted with replacement characters.
std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view utf16);
