#pragma once

#include <cstdlib>
#include <optional>
#include <string>

// Sets an environment variable for one test and puts the old value back afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        put(name, value.c_str());
    }
    ~ScopedEnv()
    {
        if (old_)
            put(name_, old_->c_str());
        else
            remove(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
#ifdef _WIN32
    static void put(const char* name, const char* value)
    {
        _putenv_s(name, value);
    }
    static void remove(const char* name)
    {
        _putenv_s(name, "");
    }
#else
    static void put(const char* name, const char* value)
    {
        setenv(name, value, 1);
    }
    static void remove(const char* name)
    {
        unsetenv(name);
    }
#endif

    const char* name_;
    std::optional<std::string> old_;
};
