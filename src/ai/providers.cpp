#include "ai/providers.h"

#include "core/json_text.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

using nlohmann::ordered_json;

namespace {

std::string data_url(const std::string& image_b64)
{
    return "data:image/jpeg;base64," + image_b64;
}

// The body shared by the two chat-completions providers.
ordered_json chat_body(Provider provider, const std::string& model, const std::string& prompt,
                       const std::string& image_b64, int max_tokens, double temperature)
{
    ordered_json content = ordered_json::array();
    content.push_back({{"type", "text"}, {"text", prompt}});
    if (!image_b64.empty()) {
        ordered_json url = provider == Provider::mistral ? ordered_json(data_url(image_b64))
                                                         : ordered_json{{"url", data_url(image_b64)}};
        content.push_back({{"type", "image_url"}, {"image_url", std::move(url)}});
    }
    ordered_json message{{"role", "user"}, {"content", std::move(content)}};
    return {{"model", model},
            {"messages", ordered_json::array({std::move(message)})},
            {"max_tokens", max_tokens},
            {"temperature", temperature}};
}

ordered_json gemini_body(const std::string& prompt, const std::string& image_b64, int max_tokens)
{
    ordered_json parts = ordered_json::array();
    parts.push_back({{"text", prompt}});
    if (!image_b64.empty())
        parts.push_back({{"inline_data", {{"mime_type", "image/jpeg"}, {"data", image_b64}}}});
    ordered_json content{{"parts", std::move(parts)}};
    return {{"contents", ordered_json::array({std::move(content)})},
            {"generationConfig",
             {{"maxOutputTokens", max_tokens}, {"temperature", 1.1}, {"thinkingConfig", {{"thinkingBudget", 0}}}}}};
}

// One step along the reply path: a member of an object or element 0 of an array.
const ordered_json& member(const ordered_json& j, const char* name)
{
    if (!j.is_object() || !j.contains(name))
        throw std::runtime_error(std::string("reply has no \"") + name + "\"");
    return j.at(name);
}

const ordered_json& first(const ordered_json& j, const char* name)
{
    if (!j.is_array() || j.empty())
        throw std::runtime_error(std::string("\"") + name + "\" is not a non-empty array");
    return j.front();
}

// The endpoint: the address (which may hold a path of its own: a local server or a proxy) and the
// endpoint's path, joined with one "/".
std::string endpoint(std::string base, const std::string& path)
{
    while (base.ends_with('/'))
        base.pop_back();
    return base + path;
}

} // namespace

const std::string& provider_address(Provider provider, const AiSettings& settings)
{
    switch (provider) {
    case Provider::openrouter:
        return settings.openrouter_url;
    case Provider::gemini:
        return settings.gemini_url;
    case Provider::mistral:
        break;
    }
    return settings.mistral_url;
}

const char* provider_title(Provider provider)
{
    switch (provider) {
    case Provider::openrouter:
        return "OpenRouter";
    case Provider::gemini:
        return "Gemini";
    case Provider::mistral:
        return "Mistral";
    }
    return "";
}

const char* provider_name(Provider provider)
{
    switch (provider) {
    case Provider::openrouter:
        return "openrouter";
    case Provider::gemini:
        return "gemini";
    case Provider::mistral:
        return "mistral";
    }
    return "";
}

const std::string& provider_key(Provider provider, const KeySet& keys)
{
    switch (provider) {
    case Provider::openrouter:
        return keys.openrouter;
    case Provider::gemini:
        return keys.gemini;
    case Provider::mistral:
        break;
    }
    return keys.mistral;
}

HttpRequest provider_request(Provider provider, const AiSettings& settings, const std::string& key,
                             const std::string& prompt, const std::string& image_b64, int max_tokens)
{
    HttpRequest request;
    request.timeout_s = settings.timeout_s;
    request.headers = {{"Content-Type", "application/json"}};
    ordered_json body;
    switch (provider) {
    case Provider::openrouter:
        request.url = endpoint(settings.openrouter_url, "/api/v1/chat/completions");
        request.headers.emplace_back("Authorization", "Bearer " + key);
        if (!settings.site_url.empty()) // empty when config.json's site_url is unusable
            request.headers.emplace_back("HTTP-Referer", settings.site_url);
        request.headers.emplace_back("X-Title", "Pinchlet");
        body = chat_body(provider, settings.openrouter_model, prompt, image_b64, max_tokens, 1.1);
        break;
    case Provider::gemini:
        request.url = endpoint(settings.gemini_url, std::string("/v1beta/models/") + GEMINI_MODEL + ":generateContent");
        request.headers.emplace_back("x-goog-api-key", key);
        body = gemini_body(prompt, image_b64, max_tokens);
        break;
    case Provider::mistral:
        request.url = endpoint(settings.mistral_url, "/v1/chat/completions");
        request.headers.emplace_back("Authorization", "Bearer " + key);
        body = chat_body(provider, settings.mistral_model, prompt, image_b64, max_tokens, 0.9);
        break;
    }
    // A window title is outside text: malformed UTF-8 in it is replaced, not a failure.
    request.body = body.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
    return request;
}

std::string provider_reply_text(Provider provider, const std::string& body)
{
    if (!json_nesting_within_limit(body))
        throw std::runtime_error("reply is nested deeper than " + std::to_string(JSON_MAX_DEPTH) + " levels");
    ordered_json reply = ordered_json::parse(body);
    const ordered_json* text;
    if (provider == Provider::gemini) {
        const auto& candidate = first(member(reply, "candidates"), "candidates");
        const auto& part = first(member(member(candidate, "content"), "parts"), "parts");
        text = &member(part, "text");
    } else {
        const auto& choice = first(member(reply, "choices"), "choices");
        text = &member(member(choice, "message"), "content");
    }
    if (!text->is_string())
        throw std::runtime_error(std::string("reply text is ") + text->type_name() + ", not a string");
    return text->get<std::string>();
}
