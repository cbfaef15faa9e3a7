#include "platform/browser.h"

#include "platform/posix/opener.h"

std::string open_in_browser(const std::string& url)
{
    // The desktop's own opener: it hands the address to the session's browser, or says that
    // there is none (status 3, "no method available").
    return open_with("xdg-open", url);
}
