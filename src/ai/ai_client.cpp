#include "ai/ai_client.h"

#include "ai/base64.h"
#include "ai/providers.h"
#include "ai/reply_text.h"
#include "core/lines.h"
#include "core/utf8_text.h"
#include "core/error_log.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace {

// How much of a bad reply body goes into the log.
constexpr std::size_t LOGGED_BODY_BYTES = 200;

// The JPEG's Base64 text; empty when the file cannot be read.
std::string read_image_b64(const std::optional<std::filesystem::path>& image_path)
{
    if (!image_path)
        return {};
    std::ifstream in(*image_path, std::ios::binary);
    if (!in)
        return {};
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad())
        return {};
    return base64_encode(bytes);
}

// Replaces every key in text, so that a key echoed by a server never reaches the log.
std::string redact(std::string text, const KeySet& keys)
{
    for (const std::string* key : {&keys.openrouter, &keys.gemini, &keys.mistral}) {
        if (key->empty())
            continue;
        for (auto at = text.find(*key); at != std::string::npos; at = text.find(*key, at))
            text.replace(at, key->size(), "[key]");
    }
    return text;
}

// The start of a reply body for the log, cut at a character boundary.
std::string body_excerpt(const std::string& body)
{
    std::string cut = first_code_points(body, LOGGED_BODY_BYTES);
    return cut.size() < body.size() ? cut + " ..." : cut;
}

// The cleaned reply text of one provider; throws std::exception describing the failure.
std::string ask_one(HttpClient& http, const HttpRequest& request, Provider provider)
{
    HttpReply reply = http.post(request);
    if (!reply.error.empty())
        throw std::runtime_error(reply.error);
    if (reply.status < 200 || reply.status > 299)
        throw std::runtime_error("HTTP status " + std::to_string(reply.status) + ": "
                                 + body_excerpt(is_valid_utf8(reply.body) ? reply.body : ""));
    if (!is_valid_utf8(reply.body))
        throw std::runtime_error("reply body is not UTF-8");
    try {
        return clean_reply(provider_reply_text(provider, reply.body));
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string(e.what()) + "; reply body: " + body_excerpt(reply.body));
    }
}

// "OpenRouter", "OpenRouter or Gemini", "OpenRouter, Gemini or Mistral"; "any provider" for none.
std::string providers_named(const std::vector<Provider>& providers)
{
    if (providers.empty())
        return "any provider";
    std::string named;
    for (std::size_t i = 0; i < providers.size(); ++i) {
        if (i > 0)
            named += i + 1 == providers.size() ? " or " : ", ";
        named += provider_title(providers[i]);
    }
    return named;
}

} // namespace

AiClient::AiClient(AiSettings settings, std::shared_ptr<ApiKeys> keys, std::shared_ptr<HttpClient> http)
    : settings_(std::move(settings)), keys_(std::move(keys)), http_(std::move(http))
{
}

void AiClient::ask_gemini(const std::string& prompt, EventQueue& out_q,
                          const std::optional<std::filesystem::path>& image_path, int max_tokens,
                          const std::optional<std::string>& fallback) const noexcept
{
    KeySet keys;
    try {
        bool keys_loading = false;
        keys = keys_->copy(&keys_loading);
        bool has_fallback = fallback && !fallback->empty();
        if (!keys.any()) {
            if (has_fallback)
                out_q.say(keys_loading ? KEYS_LOADING_LINE : NO_KEY_LINE);
            return;
        }
        std::string image_b64 = read_image_b64(image_path);
        std::vector<Provider> asked;
        for (Provider provider : PROVIDERS) {
            const std::string& key = provider_key(provider, keys);
            if (key.empty() || provider_address(provider, settings_).empty())
                continue; // no key, or an unusable address (logged once, when config.json was read)
            HttpRequest request = provider_request(provider, settings_, key, prompt, image_b64, max_tokens);
            asked.push_back(provider);
            std::string text;
            try {
                text = ask_one(*http_, request, provider);
            } catch (const std::exception& e) {
                log_err(std::string("ask_gemini[") + provider_name(provider) + "]", redact(e.what(), keys));
                continue;
            }
            if (!text.empty()) {
                out_q.say(first_code_points(text, REPLY_MAX_CHARS));
                return;
            }
        }
        if (has_fallback)
            out_q.say(with_value(*fallback, PROVIDER_PLACEHOLDER, providers_named(asked)));
    } catch (const std::exception& e) {
        log_err("ask_gemini", redact(e.what(), keys));
    } catch (...) {
        log_err("ask_gemini", "unknown failure");
    }
}
