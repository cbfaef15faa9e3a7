#pragma once

#include "ai/ai_settings.h"
#include "platform/http_client.h"
#include "core/api_keys.h"

#include <string>

// The AI providers, in the order in which they are asked.
enum class Provider { openrouter, gemini, mistral };
inline constexpr Provider PROVIDERS[] = {Provider::openrouter, Provider::gemini, Provider::mistral};

inline constexpr const char* GEMINI_MODEL = "gemini-2.5-flash";

// "openrouter", "gemini" or "mistral".
const char* provider_name(Provider provider);
// "OpenRouter", "Gemini" or "Mistral", as the user knows them.
const char* provider_title(Provider provider);
// The provider's key in a key set.
const std::string& provider_key(Provider provider, const KeySet& keys);

// The provider's address in the settings; empty when config.json's address for it is unusable,
// and then nothing is sent to it.
const std::string& provider_address(Provider provider, const AiSettings& settings);

// What one provider is sent: endpoint (the endpoint's path joined to the provider's address with
// one "/"), headers and the JSON body. image_b64 is the attached
// JPEG's Base64 text, or empty for a text-only request.
HttpRequest provider_request(Provider provider, const AiSettings& settings, const std::string& key,
                             const std::string& prompt, const std::string& image_b64, int max_tokens);

// The reply text from a provider's JSON reply body. Throws std::runtime_error saying what is
// missing or wrong; a body nested deeper than JSON_MAX_DEPTH is refused before it is parsed.
std::string provider_reply_text(Provider provider, const std::string& body);
