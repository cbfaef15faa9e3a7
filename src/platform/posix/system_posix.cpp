#include "platform/system.h"

#include <pwd.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

std::string env_var(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::filesystem::path env_path(const char* name)
{
    return env_var(name);
}

std::filesystem::path home_dir()
{
    if (std::string home = env_var("HOME"); !home.empty())
        return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    return {};
}

void ignore_hangup()
{
    std::signal(SIGHUP, SIG_IGN);
}
