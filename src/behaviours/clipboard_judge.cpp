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
    const std::optional<std::string> text = reader_->take();
    if (!text || text->empty() || text == clip_last)
        return;
    const bool first = !clip_last;
    clip_last = text;
    if (first || code_points(*text) <= CLIP_MIN_CHARS || !(now - clip_said > CLIP_COMMENT_GAP)
        || !is_idle_or_walking(pet_.state))
        return;
    const ClipVerdict verdict = judge_clip(*text, pet_.opt_brain, pet_.world.rng);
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
