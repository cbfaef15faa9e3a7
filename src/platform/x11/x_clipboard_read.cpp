#include "platform/x11/x_clipboard_read.h"

#include "platform/x11/xcb_lib.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <poll.h>

namespace {

using Clock = std::chrono::steady_clock;
using Outcome = ClipboardRead::Outcome;

template <typename T> using XPtr = std::unique_ptr<T, decltype(&std::free)>;
template <typename T> XPtr<T> own(T* p)
{
    return XPtr<T>(p, &std::free);
}

enum AtomName { CLIPBOARD, UTF8_STRING, TARGETS, INCR, SECRET_HINT, INBOX, ATOM_COUNT };
const char* const ATOM_NAMES[ATOM_COUNT] = {
    "CLIPBOARD", "UTF8_STRING", "TARGETS", "INCR", "x-kde-passwordManagerHint", "PINCHLET_CLIPBOARD"};

// What arrived in our property for one conversion.
struct Answer {
    Outcome outcome = Outcome::no_text; // text: `bytes` and `type` hold what came
    xcb_atom_t type = XCB_NONE;
    std::string bytes = {};
};

Answer failed(Outcome outcome)
{
    Answer answer;
    answer.outcome = outcome;
    return answer;
}

ClipboardRead only(Outcome outcome)
{
    ClipboardRead read;
    read.outcome = outcome;
    return read;
}

// One connection, one invisible window to receive into, and the conversions asked on it.
class Conversation {
public:
    Conversation(const std::string& display, double give_up_after, std::atomic<long long>& round_trips)
        : x_(xcb()), give_up_after_(give_up_after), trips_(round_trips)
    {
        c_ = x_.connect(display.empty() ? nullptr : display.c_str(), nullptr);
        if (!c_ || x_.connection_has_error(c_))
            return;
        xcb_intern_atom_cookie_t cookies[ATOM_COUNT];
        for (int i = 0; i < ATOM_COUNT; ++i)
            cookies[i] = x_.intern_atom(
                c_, 0, static_cast<std::uint16_t>(std::char_traits<char>::length(ATOM_NAMES[i])), ATOM_NAMES[i]);
        ++trips_;
        for (int i = 0; i < ATOM_COUNT; ++i) {
            const auto reply = own(x_.intern_atom_reply(c_, cookies[i], nullptr));
            atoms_[i] = reply ? reply->atom : XCB_NONE;
        }
        const xcb_screen_t* screen = x_.setup_roots_iterator(x_.get_setup(c_)).data;
        if (!screen || std::find(std::begin(atoms_), std::end(atoms_), XCB_NONE) != std::end(atoms_))
            return;
        window_ = x_.generate_id(c_);
        const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        x_.create_window(c_, 0, window_, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                         XCB_CW_EVENT_MASK, &events);
    }
    ~Conversation()
    {
        if (c_)
            x_.disconnect(c_); // the window goes with the connection
    }
    Conversation(const Conversation&) = delete;
    Conversation& operator=(const Conversation&) = delete;

    bool ready() const { return window_ != XCB_NONE; }
    xcb_atom_t atom(AtomName a) const { return atoms_[a]; }

    // Asks the owner to convert the clipboard to `target` and collects what it sends.
    Answer convert(xcb_atom_t target)
    {
        x_.convert_selection(c_, window_, atoms_[CLIPBOARD], target, atoms_[INBOX], XCB_CURRENT_TIME);
        x_.flush(c_);
        ++trips_;
        const auto notify = wait_for([&](const xcb_generic_event_t* e) {
            const auto* n = reinterpret_cast<const xcb_selection_notify_event_t*>(e);
            return (e->response_type & 0x7f) == XCB_SELECTION_NOTIFY && n->requestor == window_
                && n->selection == atoms_[CLIPBOARD] && n->target == target;
        });
        if (!notify)
            return failed(Outcome::gave_up);
        if (reinterpret_cast<const xcb_selection_notify_event_t*>(notify.get())->property == XCB_NONE)
            return failed(Outcome::no_text);
        Answer answer = failed(Outcome::text);
        const auto first = take_property(answer.type, answer.bytes);
        if (first != Outcome::text || answer.type != atoms_[INCR])
            return first == Outcome::text ? answer : failed(first);
        // An incremental owner announces a lower bound of the size first.
        std::uint32_t announced = 0;
        if (answer.bytes.size() >= sizeof announced)
            std::copy_n(answer.bytes.data(), sizeof announced, reinterpret_cast<char*>(&announced));
        if (announced > CLIP_MAX_BYTES)
            return failed(Outcome::too_big);
        return incremental();
    }

private:
    // The rest of a large answer: the owner writes piece after piece, each after we deleted the
    // last, and ends with an empty one.
    Answer incremental()
    {
        Answer answer = failed(Outcome::text);
        for (;;) {
            const auto piece_ready = wait_for([&](const xcb_generic_event_t* e) {
                const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e);
                return (e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY && p->window == window_
                    && p->atom == atoms_[INBOX] && p->state == XCB_PROPERTY_NEW_VALUE;
            });
            if (!piece_ready)
                return failed(Outcome::gave_up);
            std::string piece;
            const Outcome got = take_property(answer.type, piece);
            if (got != Outcome::text)
                return failed(got);
            if (piece.empty())
                return answer;
            if (answer.bytes.size() + piece.size() > CLIP_MAX_BYTES)
                return failed(Outcome::too_big);
            answer.bytes += piece;
        }
    }

    // Reads and deletes our property (deleting it also asks an incremental owner for more). The
    // first reply tells the whole size: a property larger than CLIP_MAX_BYTES is read no further.
    Outcome take_property(xcb_atom_t& type, std::string& bytes)
    {
        constexpr std::uint32_t FIRST_WORDS = 16384; // 64 KiB: most copies come whole at once
        const auto first = get_property(0, FIRST_WORDS);
        if (!first)
            return Outcome::no_display;
        type = first->type;
        bytes = property_bytes(*first);
        if (first->bytes_after == 0)
            return Outcome::text; // and deleted
        if (bytes.size() + first->bytes_after > CLIP_MAX_BYTES)
            return Outcome::too_big;
        const auto rest = get_property(FIRST_WORDS, CLIP_MAX_BYTES / 4);
        if (!rest)
            return Outcome::no_display;
        if (rest->bytes_after > 0)
            return Outcome::too_big;
        bytes += property_bytes(*rest);
        return Outcome::text;
    }

    // Our property from `offset` on, at most `words` 32-bit words; deleted when this reaches its end.
    XPtr<xcb_get_property_reply_t> get_property(std::uint32_t offset, std::uint32_t words)
    {
        const auto cookie = x_.get_property(c_, 1, window_, atoms_[INBOX], XCB_GET_PROPERTY_TYPE_ANY, offset, words);
        ++trips_;
        return own(x_.get_property_reply(c_, cookie, nullptr));
    }

    std::string property_bytes(xcb_get_property_reply_t& reply) const
    {
        const int length = x_.get_property_value_length(&reply);
        return std::string(static_cast<const char*>(x_.get_property_value(&reply)),
                           static_cast<std::size_t>(std::max(length, 0)));
    }

    // The first event that `wanted` accepts, or nothing when none came for give_up_after_
    // seconds or the connection broke. Other events are dropped.
    XPtr<xcb_generic_event_t> wait_for(const std::function<bool(const xcb_generic_event_t*)>& wanted)
    {
        const auto deadline = Clock::now() + std::chrono::duration<double>(give_up_after_);
        pollfd fd{x_.get_file_descriptor(c_), POLLIN, 0};
        for (;;) {
            while (auto event = own(x_.poll_for_event(c_)))
                if (wanted(event.get()))
                    return event;
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (x_.connection_has_error(c_) || left <= 0)
                return own<xcb_generic_event_t>(nullptr);
            ::poll(&fd, 1, static_cast<int>(left));
        }
    }

    const Xcb& x_;
    double give_up_after_;
    std::atomic<long long>& trips_;
    xcb_connection_t* c_ = nullptr;
    xcb_window_t window_ = XCB_NONE;
    xcb_atom_t atoms_[ATOM_COUNT] = {};
};

// The targets the owner offers; nothing when it does not say.
std::optional<std::vector<xcb_atom_t>> offered_targets(Conversation& conv, Outcome& failure)
{
    const Answer answer = conv.convert(conv.atom(TARGETS));
    if (answer.outcome != Outcome::text || answer.type != XCB_ATOM_ATOM) {
        failure = answer.outcome;
        return std::nullopt;
    }
    std::vector<xcb_atom_t> targets(answer.bytes.size() / sizeof(xcb_atom_t));
    std::copy_n(answer.bytes.data(), targets.size() * sizeof(xcb_atom_t), reinterpret_cast<char*>(targets.data()));
    return targets;
}

std::string trimmed(const std::string& s)
{
    const auto first = s.find_first_not_of(" \t\r\n");
    return first == std::string::npos ? "" : s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

std::string latin1_to_utf8(const std::string& latin1)
{
    std::string out;
    for (const char ch : latin1) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out += ch;
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

} // namespace

ClipboardRead read_x_clipboard(const std::string& display, double give_up_after, std::atomic<long long>& round_trips)
{
    if (!xcb().connect)
        return only(Outcome::no_display);
    Conversation conv(display, give_up_after, round_trips);
    if (!conv.ready())
        return only(Outcome::no_display);
    Outcome failure = Outcome::no_text;
    const auto targets = offered_targets(conv, failure);
    if (!targets && failure != Outcome::no_text)
        return only(failure); // a hung owner costs one time-out, not one per target
    const auto offers = [&](AtomName a) {
        return !targets || std::find(targets->begin(), targets->end(), conv.atom(a)) != targets->end();
    };
    if (targets && offers(SECRET_HINT)) {
        const Answer hint = conv.convert(conv.atom(SECRET_HINT));
        if (hint.outcome == Outcome::gave_up)
            return only(Outcome::gave_up);
        if (trimmed(hint.bytes) == "secret")
            return only(Outcome::secret);
    }
    const bool latin1 = targets && !offers(UTF8_STRING)
        && std::find(targets->begin(), targets->end(), xcb_atom_t{XCB_ATOM_STRING}) != targets->end();
    if (targets && !offers(UTF8_STRING) && !latin1)
        return only(Outcome::no_text);
    const Answer text = conv.convert(latin1 ? xcb_atom_t{XCB_ATOM_STRING} : conv.atom(UTF8_STRING));
    if (text.outcome != Outcome::text)
        return only(text.outcome);
    ClipboardRead read = only(Outcome::text);
    read.text = latin1 ? latin1_to_utf8(text.bytes) : text.bytes;
    return read;
}
