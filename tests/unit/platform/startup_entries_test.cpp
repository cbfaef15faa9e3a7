#include "platform/startup_entries.h"

#include <gtest/gtest.h>

namespace {

TEST(StartupEntries, ExecWordIsQuotedAndEscaped)
{
    struct Case {
        std::string word;
        std::string exec;
    };
    const Case cases[] = {
        {"/usr/bin/pinchlet", R"("/usr/bin/pinchlet")"},
        {"/home/ana lee/pinchlet", R"("/home/ana lee/pinchlet")"},
        {"/x/100%/p", R"("/x/100%%/p")"},
        {"/x/$HOME/p", R"("/x/\\$HOME/p")"},
        {"/x/a\"b/p", R"("/x/a\\"b/p")"},
        {"/x/`id`/p", R"("/x/\\`id\\`/p")"},
        {"/x/a\\b/p", R"("/x/a\\\\b/p")"},
        {"/x/Ünï & ;|<>'*?~#/p", R"("/x/Ünï & ;|<>'*?~#/p")"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(desktop_exec_word(c.word), c.exec) << c.word;
}

TEST(StartupEntries, DesktopEntryHasSixLinesOrNone)
{
    EXPECT_EQ(desktop_entry({"/opt/my pet/pinchlet"}),
              "[Desktop Entry]\nType=Application\nName=Pinchlet\nExec=\"/opt/my pet/pinchlet\"\n"
              "TryExec=/opt/my pet/pinchlet\nX-GNOME-Autostart-enabled=true\n");
    const std::string two_words = desktop_entry({"/usr/bin/env", "a b"}).value();
    EXPECT_EQ(two_words.find("Exec=\"/usr/bin/env\" \"a b\"\nTryExec=/usr/bin/env\n"), 47u);
    // TryExec is a plain string: a backslash is doubled, the Exec line's quoting rules do not apply.
    EXPECT_NE(desktop_entry({"/x/a\\b $`\"%/p"}).value().find("\nTryExec=/x/a\\\\b $`\"%/p\n"), std::string::npos);
    for (const char* word : {"/x/a\nb", "/x/a\rb", "/x/a\tb",
                             "/x/a\x7f"
                             "b",
                             "/x/\xff"
                             "b"})
        EXPECT_FALSE(desktop_entry({word}).has_value()) << word;
}

TEST(StartupEntries, VbsRunsTheQuotedCommandHidden)
{
    EXPECT_EQ(
        startup_vbs({R"(C:\Users\Ana Lee\AppData\Local\Pinchlet\Pinchlet.exe)"}),
        R"(CreateObject("WScript.Shell").Run """C:\Users\Ana Lee\AppData\Local\Pinchlet\Pinchlet.exe""", 0, False)"
        "\n");
    EXPECT_EQ(startup_vbs({R"(C:\py\pythonw.exe)", R"(C:\src\pet 100%\run.py)"}),
              R"(CreateObject("WScript.Shell").Run """C:\py\pythonw.exe"" ""C:\src\pet 100%\run.py""", 0, False)"
              "\n");
}

TEST(StartupEntries, PlistNamesTheProgramInXmlText)
{
    EXPECT_EQ(launch_agent_plist({"/Applications/Crab & Co <1>.app/Contents/MacOS/pinchlet"}),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
              "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
              "<plist version=\"1.0\"><dict><key>Label</key><string>com.pinchlet.pet</string>"
              "<key>ProgramArguments</key><array>"
              "<string>/Applications/Crab &amp; Co &lt;1&gt;.app/Contents/MacOS/pinchlet</string>"
              "</array><key>RunAtLoad</key><true/><key>ProcessType</key><string>Interactive</string></dict></plist>\n");
}

} // namespace
