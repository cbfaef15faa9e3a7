#pragma once

// A local socket that speaks sway's IPC as far as the pet uses it (the real sway runs in the
// end-to-end test): it takes one client at a time, keeps every message it gets, answers GET_TREE
// with the tree it is given (or stays silent), and sends events and raw bytes when told.
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/i3_ipc_frames.h"
#include "temp_dir.h"

class FakeSway {
public:
    FakeSway();
    ~FakeSway();
    FakeSway(const FakeSway&) = delete;
    FakeSway& operator=(const FakeSway&) = delete;

    std::string path() const { return path_.string(); }
    // The tree each GET_TREE is answered with from now on; nothing (silence) when empty.
    void answer_with(const std::string& tree);
    // Sends bytes to the client as they are (an event, a frame, anything).
    void send(const std::string& bytes);
    // Ends the client's connection.
    void hang_up();
    std::vector<I3IpcFrame> received();
    std::size_t trees_asked();

private:
    void serve();
    void talk(int client);

    TempDir dir_;
    std::filesystem::path path_;
    int listener_ = -1;
    std::mutex mutex_;
    int client_ = -1;
    std::string tree_;
    std::vector<I3IpcFrame> received_;
    bool stopping_ = false;
    std::thread thread_;
};

// An event of sway's of the given kind (3: window, 0: workspace).
std::string sway_event(std::uint32_t kind, const std::string& payload);
