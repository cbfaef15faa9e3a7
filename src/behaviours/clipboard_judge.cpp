#include "behaviours/clipboard_judge.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "ai/brain.h"
#include "behaviours/clipboard_rules.h"

namespace {
const char* const SECRET_HINT = "x-kde-passwordManagerHint";
}

ClipboardJudge::ClipboardJudge(Pet& pet, Brain& brain) : pet_(pet), brain_(brain)
{
    if (QClipboard* clip = QGuiApplication::clipboard())
        watch_ = QObject::connect(clip, &QClipboard::changed, [this](QClipboard::Mode mode) {
            if (mode == QClipboard::Clipboard)
                changed_ = true;
        });
}

ClipboardJudge::~ClipboardJudge()
{
    QObject::disconnect(watch_);
}

std::optional<std::string> ClipboardJudge::read_text() const
{
    const QClipboard* clip = QGuiApplication::clipboard();
    const QMimeData* data = clip ? clip->mimeData(QClipboard::Clipboard) : nullptr;
    if (!data || !data->hasText())
        return std::nullopt;
    if (data->data(SECRET_HINT).trimmed() == "secret")
        return std::nullopt;
    return data->text().toStdString();
}

void ClipboardJudge::_poll_clipboard()
{
    const double now = pet_.now();
    if (!changed_)
        return;
    changed_ = false;
    const std::optional<std::string> text = read_text();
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
