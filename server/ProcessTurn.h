#pragma once

#include <filesystem>
#include <memory>

namespace server {

// Takes turns at one lock file with the other processes (and other instances
// in this one) that open it: one holds the turn at a time, and one that gives it
// back while another waits lets that one go before it may take it again. A
// polling lock would not: whoever just gave the lock back takes it again before
// a sleeping waiter wakes, and that waiter can starve for seconds.
// The locks are the kernel's, on open file descriptions, so a process that dies
// holding the turn leaves it free.
class ProcessTurn {
public:
    // Null, with the reason logged, when the file cannot be opened.
    static std::unique_ptr<ProcessTurn> Open(const std::filesystem::path& file);
    ~ProcessTurn();
    ProcessTurn(const ProcessTurn&) = delete;
    ProcessTurn& operator=(const ProcessTurn&) = delete;

    // Held while it lives.
    class Held {
    public:
        explicit Held(ProcessTurn& turn_) : turn(turn_) { turn.Take(); }
        ~Held() { turn.GiveBack(); }
        Held(const Held&) = delete;
        Held& operator=(const Held&) = delete;

    private:
        ProcessTurn& turn;
    };

private:
    explicit ProcessTurn(int fd_) : fd(fd_) {}
    void Take();
    void GiveBack();
    // Blocks until the byte's lock is `type` (F_RDLCK, F_WRLCK or F_UNLCK).
    void Lock(short type, int byte);

    const int fd;
};

}  // namespace server
