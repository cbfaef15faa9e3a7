#include "platform/clipboard_reader.h"

std::unique_ptr<ClipboardReader> make_clipboard_reader(double)
{
    return make_toolkit_clipboard_reader();
}
