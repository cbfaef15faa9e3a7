#include "platform/browser.h"

#include "platform/posix/opener.h"

std::string open_in_browser(const std::string& url)
{
    return open_with("/usr/bin/open", url);
}
