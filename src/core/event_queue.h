#pragma once

#include <deque>
#include <mutex>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

// A message from a worker thread to the GUI thread: its kind ("say", "update", "update_do",
// "update_fail") and its payload, a text or, for "update", the version document.
struct Message {
    std::string kind;
    std::string text;
    nlohmann::ordered_json doc;
};

// First-in-first-out, unbounded, safe for any thread. Workers put; the tick takes until empty.
class EventQueue {
public:
    void put(Message message);
    void say(std::string text) { put({"say", std::move(text), {}}); }
    std::optional<Message> take();
    bool empty() const;

private:
    mutable std::mutex mutex_;
    std::deque<Message> messages_;
};
