#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// What a worker thread asks of the GUI thread.
enum class MessageKind {
    say,         // speak the text
    update,      // a newer version exists: the version document
    update_do,   // the swap script is ready: its path
    update_fail, // the self-update gave up: the download page's address
    keys,        // the start-up lookup of the keys has answered (the keys are in ApiKeys)
    page_shown,  // the browser was asked for the download page: the line that says how it went
};

std::string_view message_kind_name(MessageKind kind);

// A message from a worker thread to the GUI thread: its kind and its payload, a text or, for
// "update", the version document.
struct Message {
    MessageKind kind = MessageKind::say;
    std::string text;
    nlohmann::ordered_json doc;
};

// First-in-first-out, unbounded, safe for any thread. Workers put; the tick takes until empty.
class EventQueue {
public:
    void put(Message message);
    void say(std::string text) { put({MessageKind::say, std::move(text), {}}); }
    std::optional<Message> take();
    bool empty() const;
    // Called after each put, on the putting thread (with the queue locked: it must only post);
    // an empty function stops the calls.
    void on_put(std::function<void()> notify);

private:
    mutable std::mutex mutex_;
    std::function<void()> notify_;
    std::deque<Message> messages_;
};
