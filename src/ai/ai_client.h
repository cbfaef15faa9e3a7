#pragma once

#include "ai/ai_settings.h"
#include "platform/http_client.h"
#include "core/api_keys.h"
#include "core/event_queue.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

// Posted instead of a caller's fallback when no provider has a key.
inline constexpr const char* NO_KEY_LINE =
    "I have no AI brain yet — add a Gemini, OpenRouter or Mistral key with \"Set API key…\" in my menu!";
// Posted instead while no provider has a key and the credential store has not answered yet.
inline constexpr const char* KEYS_LOADING_LINE = "My AI keys are still loading — ask me again in a moment! 🔑";
// In a fallback line: the providers that were asked and gave no reply ("OpenRouter",
// "OpenRouter or Gemini").
inline constexpr const char* PROVIDER_PLACEHOLDER = "{provider}";

// The most characters (code points) of a reply that are shown.
inline constexpr std::size_t REPLY_MAX_CHARS = 240;

// Sends prompts to the AI providers, one after another, and posts the first usable reply. Cheap to
// copy: a worker takes its own copy, which shares the keys and the transport.
class AiClient {
public:
    AiClient(AiSettings settings, std::shared_ptr<ApiKeys> keys, std::shared_ptr<HttpClient> http);

    // Blocks for the whole exchange (up to settings.timeout_s per provider asked), so it runs on a
    // worker thread. Posts at most one "say" message to out_q; logs every provider failure under
    // "ask_gemini[<provider>]"; never throws. A fallback's PROVIDER_PLACEHOLDER names the
    // providers that were asked in vain.
    void ask_gemini(const std::string& prompt, EventQueue& out_q,
                    const std::optional<std::filesystem::path>& image_path = std::nullopt, int max_tokens = 100,
                    const std::optional<std::string>& fallback = std::nullopt) const noexcept;

private:
    AiSettings settings_;
    std::shared_ptr<ApiKeys> keys_;
    std::shared_ptr<HttpClient> http_;
};
