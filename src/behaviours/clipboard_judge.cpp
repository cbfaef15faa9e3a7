#include "behaviours/clipboard_judge.h"

#include "ai/brain.h"
#include "behaviours/clipboard_rules.h"

ClipboardJudge::ClipboardJudge(Pet& pet, Brain& brain, std::unique_ptr<ClipboardReader> reader)
    : pet_(pet), brain_(brain), reader_(std::move(reader))
{
}

void ClipboardJudge::_poll_clipboard()
{
    const double now = pet_.now();
    const std::optional<Copied> copied = reader_->take();
    // A copy too large to read is new each time the clipboard says it changed; it leaves no
    // text behind to compare the next copy with.
    if (!copied || (!copied->too_large && (copied->text.empty() || copied->text == clip_last)))
        return;
    const bool first = !clip_last;
    clip_last = copied->text;
    if (first || (!copied->too_large && code_points(copied->text) <= CLIP_MIN_CHARS)
        || !(now - clip_said > CLIP_COMMENT_GAP) || !is_idle_or_walking(pet_.state))
        return;
    const ClipVerdict verdict =
        copied->too_large ? hefty_verdict() : judge_clip(copied->text, pet_.opt_brain, pet_.world.rng);
    switch (verdict.kind) {
    case ClipVerdict::Kind::none:
        break;
    case ClipVerdict::Kind::ai:
        clip_said = now;
        brain_.brain_now(verdict.text);
        break;
    case ClipVerdict::Kind::line:
        clip_said = now;
        pet_.wave(verdict.text);
        break;
    }
}
