#pragma once

#include <string>
#include <utility>
#include <vector>

// The bytes of a real ZIP archive holding these members (name, content), in this order,
// compressed with deflate.
std::string make_zip(const std::vector<std::pair<std::string, std::string>>& members);

// `size` bytes that do not repeat in short runs, so that an archive of them stays large.
std::string noise(std::size_t size, unsigned seed = 1);
