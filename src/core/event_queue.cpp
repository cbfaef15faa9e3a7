#include "core/event_queue.h"

void EventQueue::put(Message message)
{
    std::lock_guard lock(mutex_);
    messages_.push_back(std::move(message));
    if (notify_)
        notify_();
}

void EventQueue::on_put(std::function<void()> notify)
{
    std::lock_guard lock(mutex_);
    notify_ = std::move(notify);
}

std::optional<Message> EventQueue::take()
{
    std::lock_guard lock(mutex_);
    if (messages_.empty())
        return std::nullopt;
    Message front = std::move(messages_.front());
    messages_.pop_front();
    return front;
}

bool EventQueue::empty() const
{
    std::lock_guard lock(mutex_);
    return messages_.empty();
}

std::string_view message_kind_name(MessageKind kind)
{
    switch (kind) {
    case MessageKind::say:
        return "say";
    case MessageKind::update:
        return "update";
    case MessageKind::update_do:
        return "update_do";
    case MessageKind::update_fail:
        return "update_fail";
    case MessageKind::keys:
        return "keys";
    case MessageKind::page_shown:
        return "page_shown";
    }
    return "say";
}
