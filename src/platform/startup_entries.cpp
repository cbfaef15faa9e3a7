#include "platform/startup_entries.h"

#include "core/utf8_text.h"

#include <algorithm>

namespace {

bool is_control(char c)
{
    auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7f;
}

std::string xml_text(std::string_view text)
{
    std::string out;
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

} // namespace

std::string desktop_exec_word(std::string_view word)
{
    std::string out = "\"";
    for (char c : word) {
        if (c == '"' || c == '`' || c == '$')
            out += "\\\\"; // one backslash for the quoting, doubled by the string escapes
        else if (c == '\\')
            out += "\\\\\\"; // an escaped backslash, each of the two doubled
        else if (c == '%')
            out += '%'; // "%%" is a literal percent sign
        out += c;
    }
    return out + "\"";
}

std::optional<std::string> desktop_entry(const std::vector<std::string>& command)
{
    std::string exec;
    for (const std::string& word : command) {
        if (!is_valid_utf8(word) || std::any_of(word.begin(), word.end(), is_control))
            return std::nullopt;
        if (!exec.empty())
            exec += ' ';
        exec += desktop_exec_word(word);
    }
    // Desktops skip an entry whose TryExec program is gone: a pet removed from the system no
    // longer tries to start at every login. Its value is a plain string, where only the
    // backslash needs an escape.
    std::string try_exec;
    for (char c : command.empty() ? std::string() : command.front())
        try_exec += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return "[Desktop Entry]\nType=Application\nName=Pinchlet\nExec=" + exec + "\nTryExec=" + try_exec
        + "\nX-GNOME-Autostart-enabled=true\n";
}

std::string startup_vbs(const std::vector<std::string>& command)
{
    // The command line quotes each word; the VBScript string literal doubles every quote in it.
    std::string line = "CreateObject(\"WScript.Shell\").Run \"";
    for (std::size_t i = 0; i < command.size(); ++i)
        line.append(i ? " " : "").append("\"\"").append(command[i]).append("\"\"");
    return line.append("\", 0, False\n");
}

std::string launch_agent_plist(const std::vector<std::string>& command)
{
    std::string arguments;
    for (const std::string& word : command)
        arguments += "<string>" + xml_text(word) + "</string>";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\"><dict><key>Label</key><string>com.pinchlet.pet</string>"
           "<key>ProgramArguments</key><array>"
        + arguments
        + "</array><key>RunAtLoad</key><true/><key>ProcessType</key><string>Interactive</string></dict></plist>\n";
}
