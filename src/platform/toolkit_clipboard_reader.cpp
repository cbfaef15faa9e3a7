#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "platform/clipboard_reader.h"

namespace {

const char* const SECRET_HINT = "x-kde-passwordManagerHint";

// Reads through QClipboard: the read waits for the owner as long as the toolkit lets it.
class ToolkitClipboardReader : public ClipboardReader {
public:
    ToolkitClipboardReader()
    {
        if (QClipboard* clip = QGuiApplication::clipboard())
            watch_ = QObject::connect(clip, &QClipboard::changed, [this](QClipboard::Mode mode) {
                if (mode == QClipboard::Clipboard)
                    changed_ = true;
            });
    }
    ~ToolkitClipboardReader() override { QObject::disconnect(watch_); }
    ToolkitClipboardReader(const ToolkitClipboardReader&) = delete;
    ToolkitClipboardReader& operator=(const ToolkitClipboardReader&) = delete;

    std::optional<Copied> take() override
    {
        if (!changed_)
            return std::nullopt;
        changed_ = false;
        const QClipboard* clip = QGuiApplication::clipboard();
        const QMimeData* data = clip ? clip->mimeData(QClipboard::Clipboard) : nullptr;
        if (!data || !data->hasText() || data->data(SECRET_HINT).trimmed() == "secret")
            return std::nullopt;
        // The toolkit reads the whole text; one above the bound goes no further than here.
        std::string text = data->text().toStdString();
        if (text.size() > CLIP_MAX_BYTES)
            return Copied{{}, true};
        return Copied{std::move(text)};
    }

    long long round_trips() const override { return 0; }

private:
    bool changed_ = true; // the text already there at the start is read once
    QMetaObject::Connection watch_;
};

} // namespace

std::unique_ptr<ClipboardReader> make_toolkit_clipboard_reader()
{
    return std::make_unique<ToolkitClipboardReader>();
}
