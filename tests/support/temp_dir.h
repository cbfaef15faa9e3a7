#pragma once

#include <filesystem>
#include <string>

// A fresh directory under the system's temporary directory, removed with everything in it when
// the object goes away.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    // Writes bytes to a file inside the directory and returns its path.
    std::filesystem::path write(const std::string& name, const std::string& bytes) const;
    // Reads a file inside the directory (empty when missing).
    std::string read(const std::string& name) const;

private:
    std::filesystem::path path_;
};

// The whole of a file (empty when missing).
std::string read_file(const std::filesystem::path& file);
