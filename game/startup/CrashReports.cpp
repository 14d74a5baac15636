/*
 * Turns a fatal signal into a small text file and picks such files up on a later run. Install
 * prepares what the handler needs while the program still runs normally. OnFatalSignal then builds
 * the path and header in fixed buffers, adds a backtrace and raises the signal again.
 * ReportPrevious scans the folder for files with the handler's name pattern, so the two must agree
 * on it.
 */
#include "game/startup/CrashReports.h"

#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <ctime>
#include <string>

#include "engine/core/Log.h"

namespace game {

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
// Filled before any crash: a signal handler may not allocate.
char folderText[4096];
char alternateStack[64 * 1024];

// `out` must already hold a zero-ended string. Text that does not fit is cut, and the zero written
// after each character keeps the buffer ended at every step: with a size of 4 and "ab" inside, one
// more character fits.
void AppendText(char* out, std::size_t size, const char* text) {
    const std::size_t used = std::strlen(out);
    for (std::size_t i = 0; text[i] != 0 && used + i + 1 < size; ++i) {
        out[used + i] = text[i];
        out[used + i + 1] = 0;
    }
}

void AppendNumber(char* out, std::size_t size, long long value) {
    char digits[24];
    int count = 0;
    const bool negative = value < 0;
    // Negating in unsigned arithmetic also works for the smallest long long, whose positive value
    // has no signed form.
    unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(value) : value;
    // Digits come out lowest first, so 139 is held as "931" until the second loop turns it round.
    // The test at the end gives 0 its one digit.
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0 && count < 23);
    char text[26] = {};
    int at = 0;
    if (negative) text[at++] = '-';
    while (count > 0) text[at++] = digits[--count];
    AppendText(out, size, text);
}

void OnFatalSignal(int signal) {
    char path[4200] = {};
    AppendText(path, sizeof path, folderText);
    AppendText(path, sizeof path, "/crash-");
    AppendNumber(path, sizeof path, static_cast<long long>(std::time(nullptr)));
    AppendText(path, sizeof path, ".txt");
    const int file = ::open(path, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // When the file cannot be opened the report is lost, but the signal is still raised below.
    if (file >= 0) {
        char header[128] = {};
        AppendText(header, sizeof header, "brevanta crashed: signal ");
        AppendNumber(header, sizeof header, signal);
        AppendText(header, sizeof header, " (");
        AppendText(header, sizeof header, sigabbrev_np(signal) ? sigabbrev_np(signal) : "?");
        AppendText(header, sizeof header, ")\nbacktrace:\n");
        [[maybe_unused]] const auto written = ::write(file, header, std::strlen(header));
        void* frames[64];
        // The symbols go straight to the descriptor, because backtrace_symbols would allocate its
        // result.
        const int count = ::backtrace(frames, 64);
        ::backtrace_symbols_fd(frames, count, file);
        ::fsync(file);
        ::close(file);
    }
    // Die as the signal would have: the default action, raised again.
    std::signal(signal, SIG_DFL);
    // The signal is blocked while its handler runs, so this one is delivered once the handler
    // returns.
    std::raise(signal);
}

}  // namespace

void CrashReports::Install(const std::filesystem::path& dataFolder) {
    static bool installed = false;
    // AppendText adds to what is there; without this reset a second call would join two folder
    // names.
    folderText[0] = 0;
    AppendText(folderText, sizeof folderText, dataFolder.string().c_str());
    if (installed) return;
    installed = true;
    // backtrace() loads its unwinder on first use; do that now, not inside the handler.
    void* warmUp[1];
    ::backtrace(warmUp, 1);
    // A stack overflow leaves no stack for the handler: it runs on its own.
    stack_t stack{};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    ::sigaltstack(&stack, nullptr);
    struct sigaction action{};
    action.sa_handler = OnFatalSignal;
    action.sa_flags = SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int signal : kSignals) ::sigaction(signal, &action, nullptr);
}

std::vector<std::filesystem::path> CrashReports::ReportPrevious(const std::filesystem::path& dataFolder) {
    std::vector<std::filesystem::path> reported;
    std::error_code error;
    // A folder that cannot be opened gives an empty range, so the result is empty too.
    for (const auto& entry : std::filesystem::directory_iterator(dataFolder, error)) {
        const std::string name = entry.path().filename().string();
        // A marked report also ends in ".txt" and has to be excluded by name, or each start would
        // log it again.
        if (!name.starts_with("crash-") || !name.ends_with(".txt") || name.ends_with(".logged.txt")) continue;
        auto marked = entry.path();
        // Cuts the four characters of ".txt": "crash-17.txt" becomes "crash-17.logged.txt".
        marked.replace_filename(name.substr(0, name.size() - 4) + ".logged.txt");
        std::filesystem::rename(entry.path(), marked, error);
        engine::Log::Warning("the last run crashed; its report is " + (error ? entry.path() : marked).string());
        // After a failed rename the old path is returned, and the next call finds that report
        // again.
        reported.push_back(error ? entry.path() : marked);
    }
    return reported;
}

}  // namespace game
