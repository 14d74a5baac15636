/*
 * Queues SVG documents and has child processes of rsvg-convert turn them into PNG files, up to a
 * fixed number at once. Run compares each queued document with the copy stored by the last
 * successful render and skips it when the two match and the PNG exists. Otherwise it writes a
 * pending copy, starts the converter on it and, once the child exits with success, moves both
 * files into place. Add has to come before Run, which reads the queue without emptying it.
 */
#include "content/art/generator/Renderer.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"

extern char** environ;

namespace content::art {

namespace {

bool WriteText(const std::filesystem::path& path, const std::string& text) {
    std::error_code error;
    // An error here is not checked, because opening the file below then fails and the stream
    // reports it.
    std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

}  // namespace

// At least one job is needed: with zero, Run would never start a child and would loop forever on a
// queue with entries.
Renderer::Renderer(std::filesystem::path workFolder, int jobCount, std::string rsvg)
    : work(std::move(workFolder)), jobs(jobCount < 1 ? 1 : jobCount), program(std::move(rsvg)) {}

void Renderer::Add(std::string svg, std::filesystem::path png, int width, int height) {
    // The size is part of what was rendered: a new size must render again.
    svg += "<!-- " + std::to_string(width) + "x" + std::to_string(height) + " -->\n";
    queue.push_back({std::move(svg), std::move(png), width, height});
}

bool Renderer::Run(const std::filesystem::path& outFolder) {
    struct Running {
        size_t job;
        std::filesystem::path pending;
        std::filesystem::path temporary;
    };
    std::map<pid_t, Running> running;
    bool ok = true;
    size_t next = 0;

    auto finish = [&](pid_t pid, int status) {
        auto it = running.find(pid);
        if (it == running.end()) return;
        const Job& job = queue[it->second.job];
        std::filesystem::path target = outFolder / job.png;
        std::filesystem::path cached = work / job.png;
        cached += ".svg";
        std::error_code error;
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
            // The PNG moves first. If the process stops between the two renames, the stored SVG is
            // still the old one and the next run renders again; the other order could pass a stale
            // PNG off as current.
            std::filesystem::rename(it->second.temporary, target, error);
            if (!error) std::filesystem::rename(it->second.pending, cached, error);
            if (error) {
                engine::Log::Error("art: cannot move " + target.string() + " into place: " + error.message());
                ok = false;
            } else {
                ++rendered;
            }
        } else {
            engine::Log::Error("art: rsvg-convert failed on " + it->second.pending.string() + " for " + target.string());
            std::filesystem::remove(it->second.temporary, error);
            ok = false;
        }
        running.erase(it);
    };

    while (next < queue.size() || !running.empty()) {
        while (next < queue.size() && static_cast<int>(running.size()) < jobs) {
            size_t index = next++;
            const Job& job = queue[index];
            std::filesystem::path target = outFolder / job.png;
            std::filesystem::path cached = work / job.png;
            cached += ".svg";
            if (engine::files::Exists(target)) {
                auto previous = engine::files::ReadAll(cached);
                if (previous && *previous == job.svg) {
                    ++reused;
                    continue;
                }
            }
            std::filesystem::path pending = work / job.png;
            pending += ".pending.svg";
            // The converter writes beside the target, so a half-written picture does not sit under
            // the final name and the rename stays within one folder.
            std::filesystem::path temporary = target;
            temporary += ".part";
            std::error_code error;
            std::filesystem::create_directories(target.parent_path(), error);
            if (!WriteText(pending, job.svg)) {
                engine::Log::Error("art: cannot write " + pending.string());
                ok = false;
                continue;
            }
            std::string w = std::to_string(job.width), h = std::to_string(job.height);
            std::string out = temporary.string(), in = pending.string();
            // No shell: names from the catalogue reach the program as plain arguments.
            std::vector<char*> argv = {program.data(), const_cast<char*>("-w"), w.data(),
                                       const_cast<char*>("-h"), h.data(), const_cast<char*>("-o"), out.data(),
                                       in.data(), nullptr};
            pid_t pid = 0;
            // posix_spawnp returns the error number itself, so rc is read instead of errno.
            int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
            if (rc != 0) {
                engine::Log::Error("art: cannot start " + program + ": " + std::strerror(rc));
                ok = false;
                // Gives up on the rest of the queue, but the outer loop still waits for children
                // already running.
                next = queue.size();
                break;
            }
            running[pid] = {index, pending, temporary};
        }
        // Nothing is running when the last jobs were all reused or failed to start; waitpid would
        // report an error with no child to wait for.
        if (running.empty()) continue;
        int status = 0;
        pid_t pid = waitpid(-1, &status, 0);
        if (pid < 0) {
            if (errno == EINTR) continue;
            engine::Log::Error(std::string("art: waiting for rsvg-convert failed: ") + std::strerror(errno));
            return false;
        }
        finish(pid, status);
    }
    return ok;
}

}  // namespace content::art
