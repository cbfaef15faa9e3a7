#pragma once

#include <string>

// What the AI client needs from the configuration, read once at start-up.
struct AiSettings {
    std::string user_name;        // the user's name, for {name} in lines and prompts
    std::string openrouter_model; // the model asked at OpenRouter
    std::string mistral_model;    // the model asked at Mistral
    std::string openrouter_url;   // scheme://host[:port][/path]; empty: nothing is sent there
    std::string gemini_url;
    std::string mistral_url;
    std::string site_url;    // the product site, sent as "HTTP-Referer" (not when empty)
    double timeout_s = 12.0; // per provider
};
