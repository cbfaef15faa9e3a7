// The clipboard as other programs fill it, read on the real X server: text arrives, a secret
// does not, an owner that never answers costs the GUI thread nothing, and a clipboard that did
// not change costs no request.
#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "core/error_log.h"
#include "platform/clipboard_reader.h"
#include "platform/window_look.h"
#include "temp_dir.h"
#include "x_desktop.h"

// After every other header: X11 defines None, Bool, Status and more.
#include <X11/Xlib.h>

namespace {

// Takes the CLIPBOARD selection on a connection of its own and never reads a request.
class SilentOwner {
public:
    SilentOwner() : display_(XOpenDisplay(nullptr))
    {
        const Window window = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
        XSetSelectionOwner(display_, XInternAtom(display_, "CLIPBOARD", False), window, CurrentTime);
        XSync(display_, False);
    }
    ~SilentOwner() { XCloseDisplay(display_); }
    SilentOwner(const SilentOwner&) = delete;
    SilentOwner& operator=(const SilentOwner&) = delete;

private:
    Display* display_;
};

class ClipboardReaderTest : public xdesk::XDesktopTest {
protected:
    static QGuiApplication& app()
    {
        static int argc = 1;
        static char name[] = "pinchlet-test";
        static char* argv[] = {name, nullptr};
        prepare_toolkit();
        static QGuiApplication* instance = qGuiApp ? qGuiApp : new QGuiApplication(argc, argv);
        return *instance;
    }

    void SetUp() override
    {
        XDesktopTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_EQ(app().platformName(), "xcb");
        set_log_file(dir / "pinchlet.log");
    }
    void TearDown() override { set_log_file({}); }

    // xclip serves the text from the background; its output must not hold the runner's pipe.
    static void xclip(const std::string& text)
    {
        const std::filesystem::path file = std::filesystem::temp_directory_path() / "pinchlet-clip.txt";
        std::ofstream(file, std::ios::binary) << text;
        ASSERT_EQ(std::system(("xclip -selection clipboard -i " + file.string() + " >/dev/null 2>&1").c_str()), 0);
    }

    // Lets the event loop run and takes what the reader has, until it hands out a copy or
    // `seconds` have passed.
    static std::optional<Copied> wait_copy(ClipboardReader& reader, double seconds)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < seconds * 1000) {
            QGuiApplication::processEvents(QEventLoop::AllEvents, 20);
            if (auto copied = reader.take())
                return copied;
        }
        return std::nullopt;
    }

    // The text of the copy wait_copy hands out; nothing for none or one too large to read.
    static std::optional<std::string> wait_text(ClipboardReader& reader, double seconds)
    {
        const auto copied = wait_copy(reader, seconds);
        return copied && !copied->too_large ? std::optional<std::string>(copied->text) : std::nullopt;
    }

    // A reader that has taken what an earlier test left on the clipboard.
    static std::unique_ptr<ClipboardReader> fresh_reader()
    {
        auto reader = make_clipboard_reader();
        wait_text(*reader, 1);
        return reader;
    }

    std::string log()
    {
        std::ifstream in(dir / "pinchlet.log");
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }

    TempDir dir;
};

TEST_F(ClipboardReaderTest, OwnerThatNeverAnswersCostsTheGuiThreadNothing)
{
    constexpr double GIVE_UP = 2.0;
    std::optional<SilentOwner> owner(std::in_place);
    const auto reader = make_clipboard_reader(GIVE_UP);

    // A timer like the pet's tick keeps firing while the read waits, and take() returns at once.
    QElapsedTimer clock, since_fire;
    clock.start();
    since_fire.start();
    qint64 longest_gap = 0, longest_take = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { longest_gap = std::max(longest_gap, since_fire.restart()); });
    tick.start(20);
    while (clock.elapsed() < (GIVE_UP + 1) * 1000) {
        QGuiApplication::processEvents(QEventLoop::AllEvents, 20);
        QElapsedTimer take_time;
        take_time.start();
        EXPECT_EQ(reader->take(), std::nullopt);
        longest_take = std::max(longest_take, take_time.elapsed());
    }
    EXPECT_LT(longest_gap, GIVE_UP * 1000 / 2);
    EXPECT_LT(longest_take, GIVE_UP * 1000 / 2);
    EXPECT_NE(log().find("did not answer within 2.0 s"), std::string::npos) << log();

    // The next owner is read as usual.
    owner.reset();
    xclip("after the silent one");
    EXPECT_EQ(wait_text(*reader, 10), "after the silent one");
}

TEST_F(ClipboardReaderTest, TextArrivesOnceAndAnUnchangedClipboardCostsNoRequest)
{
    std::string three_mib;
    while (three_mib.size() < (std::size_t{3} << 20))
        three_mib += "héllo 🦀 wörld\n";
    const std::optional<std::string> cases[][2] = {
        {"plain text", "plain text"},
        {"héllo 🦀", "héllo 🦀"},
        {three_mib, three_mib},
    };
    const auto reader = fresh_reader();
    for (const auto& [copied, read] : cases) {
        xclip(*copied);
        EXPECT_EQ(wait_text(*reader, 10), read) << copied->substr(0, 20);
        const long long trips = reader->round_trips();
        EXPECT_GT(trips, 0);
        EXPECT_EQ(wait_copy(*reader, 0.3), std::nullopt); // read once
        EXPECT_EQ(reader->round_trips(), trips);
    }
}

TEST_F(ClipboardReaderTest, ACopyAnnouncedTooLargeIsToldNotReadAndNoError)
{
    const auto reader = fresh_reader();
    xclip(std::string((std::size_t{5} << 20), 'a'));
    EXPECT_EQ(wait_copy(*reader, 10), (Copied{"", true}));
    // A large copy is no failure. (What an earlier test left on the clipboard may have been
    // slow to answer on a busy machine, and logged as such: that is not this copy.)
    EXPECT_EQ(log().find("larger than"), std::string::npos) << log();
    xclip("small again");
    EXPECT_EQ(wait_copy(*reader, 10), (Copied{"small again"}));
}

TEST_F(ClipboardReaderTest, TextAPasswordManagerMarksSecretIsNeverHandedOut)
{
    const auto reader = fresh_reader();
    // This program owns the clipboard: it answers from its event loop, which wait_text runs.
    for (const bool secret : {true, false}) {
        auto* data = new QMimeData;
        data->setText(secret ? "hunter2 secret" : "not a secret");
        if (secret)
            data->setData("x-kde-passwordManagerHint", "secret");
        QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
        EXPECT_EQ(wait_text(*reader, 3), secret ? std::nullopt : std::optional<std::string>("not a secret"));
    }
}

} // namespace
