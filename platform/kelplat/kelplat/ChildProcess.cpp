#include "kelplat/ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace kel {

namespace {

using Clock = std::chrono::steady_clock;

// A write to a pipe whose reader has gone must fail with EPIPE, not end the process.
void ignoreSigpipe()
{
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction current {};
        if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
            struct sigaction ignore {};
            ignore.sa_handler = SIG_IGN;
            sigemptyset(&ignore.sa_mask);
            sigaction(SIGPIPE, &ignore, nullptr);
        }
    });
}

void closeFd(int& fd)
{
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

// Time-outs as long as "forever" (milliseconds::max()) must not overflow the clock.
Clock::time_point deadlineAfter(std::chrono::milliseconds timeout)
{
    constexpr std::chrono::milliseconds longest = std::chrono::hours(24 * 365);
    return Clock::now() + std::min(timeout, longest);
}

int remainingMs(Clock::time_point deadline)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(std::min<long long>(left.count(), 1 << 30)) : 0;
}

std::string errorText(const char* what, int error)
{
    return std::string(what) + ": " + std::strerror(error);
}

} // namespace

struct ChildProcess::Impl {
    pid_t pid = -1;
    int pidFd = -1;              // -1 when the kernel offers no pidfd: wait() polls instead
    int in = -1, out = -1, err = -1;
    bool reaped = false;
    int status = -1;
    std::string lineBuffer;
    std::string lastError;

    ~Impl() { closeAll(); }

    void closeAll()
    {
        closeFd(in);
        closeFd(out);
        closeFd(err);
        closeFd(pidFd);
    }

    bool reap(int flags)
    {
        if (pid < 0 || reaped)
            return reaped;
        int raw = 0;
        pid_t got;
        do {
            got = ::waitpid(pid, &raw, flags);
        } while (got < 0 && errno == EINTR);
        if (got == pid) {
            reaped = true;
            if (WIFEXITED(raw))
                status = WEXITSTATUS(raw);
            else if (WIFSIGNALED(raw))
                status = 128 + WTERMSIG(raw);
            closeFd(pidFd);
        } else if (got < 0) {
            // Reaped elsewhere (or never ours): nothing more to wait for.
            reaped = true;
            closeFd(pidFd);
        }
        return reaped;
    }

    bool waitUntil(Clock::time_point deadline)
    {
        if (pid < 0)
            return true;
        auto pause = std::chrono::milliseconds(1);
        while (!reap(WNOHANG)) {
            const int left = remainingMs(deadline);
            if (left == 0)
                return false;
            if (pidFd >= 0) {
                pollfd p{pidFd, POLLIN, 0};
                ::poll(&p, 1, left);
            } else {
                std::this_thread::sleep_for(std::min(pause, std::chrono::milliseconds(left)));
                pause = std::min(pause * 2, std::chrono::milliseconds(20));
            }
        }
        return true;
    }

    Read readFd(int& fd, std::string& target, std::chrono::milliseconds timeout)
    {
        if (fd < 0)
            return Read::Closed;
        const auto deadline = deadlineAfter(timeout);
        while (true) {
            pollfd p{fd, POLLIN, 0};
            const int ready = ::poll(&p, 1, remainingMs(deadline));
            if (ready < 0) {
                if (errno == EINTR)
                    continue;
                lastError = errorText("poll", errno);
                return Read::Error;
            }
            if (ready == 0)
                return Read::Timeout;
            char buffer[65536];
            bool got = false;
            bool again = false;
            while (!again) {
                const ssize_t n = ::read(fd, buffer, sizeof buffer);
                if (n > 0) {
                    target.append(buffer, static_cast<size_t>(n));
                    got = true;
                    continue;
                }
                if (n < 0 && errno == EINTR)
                    continue;
                if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                    if (got)
                        return Read::Data;
                    again = true;   // woken without data: poll for the time left
                    continue;
                }
                if (n == 0) {
                    closeFd(fd);
                    return got ? Read::Data : Read::Closed;
                }
                lastError = errorText("read", errno);
                return got ? Read::Data : Read::Error;
            }
        }
    }
};

ChildProcess::ChildProcess()
    : m_impl(std::make_unique<Impl>())
{
    ignoreSigpipe();
}

ChildProcess::~ChildProcess()
{
    if (m_impl->pid >= 0 && !m_impl->reaped)
        terminate();
}

bool ChildProcess::start(const std::filesystem::path& program, const std::vector<std::string>& args)
{
    return start(program, args, Options{});
}

bool ChildProcess::start(const std::filesystem::path& program, const std::vector<std::string>& args,
                         const Options& options)
{
    Impl& d = *m_impl;
    if (d.pid >= 0 && !d.reap(WNOHANG)) {
        d.lastError = "a child is still running";
        return false;
    }
    d.closeAll();
    d.pid = -1;
    d.reaped = false;
    d.status = -1;
    d.lineBuffer.clear();
    d.lastError.clear();

    // O_CLOEXEC keeps these ends out of children that other threads start meanwhile.
    int inPipe[2] = {-1, -1}, outPipe[2] = {-1, -1}, errPipe[2] = {-1, -1};
    auto closePipes = [&] {
        for (int* p : {inPipe, outPipe, errPipe}) {
            closeFd(p[0]);
            closeFd(p[1]);
        }
    };
    if (::pipe2(inPipe, O_CLOEXEC) != 0 || ::pipe2(outPipe, O_CLOEXEC) != 0
        || (!options.mergeStderr && ::pipe2(errPipe, O_CLOEXEC) != 0)) {
        d.lastError = errorText("pipe", errno);
        closePipes();
        return false;
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, inPipe[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, options.mergeStderr ? outPipe[1] : errPipe[1],
                                     STDERR_FILENO);
    if (!options.workingDirectory.empty())
        posix_spawn_file_actions_addchdir_np(&actions, options.workingDirectory.c_str());

    // The child starts with default signal handling and nothing blocked, whatever this
    // process (which ignores SIGPIPE) or the calling thread set.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::vector<std::string> argStrings;
    argStrings.reserve(args.size() + 1);
    argStrings.push_back(program.string());
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argStrings)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t pid = -1;
    const int rc = ::posix_spawnp(&pid, argStrings[0].c_str(), &actions, &attributes, argv.data(),
                                  environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (rc != 0) {
        d.lastError = "cannot start " + program.string() + ": " + std::strerror(rc);
        closePipes();
        return false;
    }

    closeFd(inPipe[0]);
    closeFd(outPipe[1]);
    closeFd(errPipe[1]);
    d.in = inPipe[1];
    d.out = outPipe[0];
    d.err = errPipe[0];
    for (int fd : {d.out, d.err})
        if (fd >= 0)
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    d.pid = pid;
    // A pidfd is close-on-exec from birth.
    const long pidFd = ::syscall(SYS_pidfd_open, pid, 0);
    d.pidFd = pidFd >= 0 ? static_cast<int>(pidFd) : -1;
    return true;
}

bool ChildProcess::running()
{
    return m_impl->pid >= 0 && !m_impl->reap(WNOHANG);
}

int ChildProcess::pid() const
{
    return m_impl->pid;
}

ChildProcess::Read ChildProcess::readOutput(std::string& out, std::chrono::milliseconds timeout)
{
    Impl& d = *m_impl;
    if (!d.lineBuffer.empty()) {
        out += d.lineBuffer;
        d.lineBuffer.clear();
        return Read::Data;
    }
    return d.readFd(d.out, out, timeout);
}

ChildProcess::Read ChildProcess::readError(std::string& out, std::chrono::milliseconds timeout)
{
    return m_impl->readFd(m_impl->err, out, timeout);
}

ChildProcess::Read ChildProcess::readLine(std::string& line, std::chrono::milliseconds timeout)
{
    Impl& d = *m_impl;
    const auto deadline = deadlineAfter(timeout);
    size_t searched = 0;
    while (true) {
        const auto end = d.lineBuffer.find('\n', searched);
        if (end != std::string::npos) {
            line.assign(d.lineBuffer, 0, end);
            d.lineBuffer.erase(0, end + 1);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            return Read::Data;
        }
        searched = d.lineBuffer.size();
        const Read r = d.readFd(d.out, d.lineBuffer,
                                std::chrono::milliseconds(remainingMs(deadline)));
        if (r == Read::Data)
            continue;
        if (r == Read::Closed && !d.lineBuffer.empty()) {
            // The last line had no line end.
            line = std::move(d.lineBuffer);
            d.lineBuffer.clear();
            return Read::Data;
        }
        return r;
    }
}

bool ChildProcess::write(const std::string& text)
{
    Impl& d = *m_impl;
    size_t done = 0;
    while (done < text.size()) {
        if (d.in < 0)
            return false;
        const ssize_t n = ::write(d.in, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            d.lastError = errorText("write", errno);
            if (errno == EPIPE)
                closeFd(d.in);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return d.in >= 0;
}

void ChildProcess::closeInput()
{
    closeFd(m_impl->in);
}

bool ChildProcess::wait(std::chrono::milliseconds timeout)
{
    return m_impl->waitUntil(deadlineAfter(timeout));
}

int ChildProcess::exitCode() const
{
    return m_impl->reaped ? m_impl->status : -1;
}

void ChildProcess::terminate()
{
    Impl& d = *m_impl;
    if (d.pid < 0 || d.reap(WNOHANG))
        return;
    ::kill(d.pid, SIGTERM);
    if (!d.waitUntil(Clock::now() + std::chrono::seconds(2))) {
        ::kill(d.pid, SIGKILL);
        d.reap(0);
    }
}

const std::string& ChildProcess::lastError() const
{
    return m_impl->lastError;
}

} // namespace kel
