#pragma once

#include <string>

// What the AI client needs from the configuration, read once at start-up.
struct AiSettings {
    std::string user_name;        // USER_NAME
    std::string openrouter_model; // OPENROUTER_MODEL
    std::string mistral_model;    // MISTRAL_MODEL
    std::string openrouter_url;   // scheme://host[:port][/path]; empty: nothing is sent there
    std::string gemini_url;
    std::string mistral_url;
    std::string site_url;    // the product site, sent as "HTTP-Referer" (not when empty)
    double timeout_s = 12.0; // per provider
};
