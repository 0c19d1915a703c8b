#include "SynthesisCrew.h"

#include "SynthesisWire.h"

#include <QDebug>
#include <condition_variable>
#include <deque>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char **environ;

namespace platform::espeak {

namespace {
constexpr const char *HelperProgram = "speakdesk-synthesizer";
// The helper's end of its socket, as the helper expects it.
constexpr int HelperSocket = 3;
// A helper's engine starts in a fraction of a second; one that takes this long is stuck.
constexpr int ReadyPatienceSeconds = 10;

std::string helperPath()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : (program.parent_path() / HelperProgram).string();
}

struct Slot
{
    enum State { Queued, Taken, Made, Failed, Replayed };
    Request request;
    State state = Queued;
    QByteArray answer;
};

struct Helper
{
    pid_t pid = -1;
    int socket = -1;
    std::optional<wire::Inbox> inbox;
    std::thread thread;
};

// Starts the helper program with its end of a new socket pair; returns the helper with our end.
std::optional<Helper> spawnHelper(const std::string &path)
{
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return std::nullopt;
    // A duplicate onto its own number would keep close-on-exec: move the helper's end off 3 first.
    if (ends[1] == HelperSocket) {
        const int moved = ::fcntl(ends[1], F_DUPFD_CLOEXEC, HelperSocket + 1);
        ::close(ends[1]);
        ends[1] = moved;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The helper has nothing to read and nothing to say on the program's own output.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, ends[1], HelperSocket);
    char *const arguments[] = { const_cast<char *>(HelperProgram), nullptr };
    Helper helper;
    const int spawned = ends[1] < 0 ? EBADF : ::posix_spawn(&helper.pid, path.c_str(), &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (ends[1] >= 0)
        ::close(ends[1]);
    if (spawned != 0) {
        ::close(ends[0]);
        return std::nullopt;
    }
    helper.socket = ends[0];
    helper.inbox.emplace(helper.socket);
    return helper;
}
} // namespace

struct SynthesisCrew::Private
{
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Slot> slots; // a deque: a queued slot stays where it is while more are added
    qsizetype nextFree = 0; // the first chunk no helper has taken
    bool stopping = false;
    std::vector<Helper> helpers;

    int working = 0; // helpers still answering

    // One thread per helper hands it the next free chunk and keeps its answer.
    void work(Helper &helper)
    {
        for (;;) {
            Slot *slot = nullptr;
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [this] { return stopping || nextFree < qsizetype(slots.size()); });
                if (stopping)
                    return;
                slot = &slots[size_t(nextFree++)];
                slot->state = Slot::Taken;
            }
            std::optional<QByteArray> answer;
            if (wire::send(helper.socket, wire::encodeRequest(slot->request)))
                answer = helper.inbox->receiveAnswer();
            const bool connected = answer.has_value();
            bool ended = false;
            {
                std::lock_guard lock(mutex);
                // A refused request goes back to the program, which meets the failure itself and
                // reports it as it would alone.
                const bool made = connected && wire::answerEnd(*answer) == wire::Kind::End;
                slot->state = made ? Slot::Made : Slot::Failed;
                if (made)
                    slot->answer = std::move(*answer);
                slot->request = {};
                ended = !connected && !stopping;
                if (!connected)
                    --working;
            }
            changed.notify_all();
            if (ended)
                qWarning("Speech: a synthesizer helper ended early; the program synthesizes its chunks");
            if (!connected)
                return;
        }
    }
};

int SynthesisCrew::wantedHelpers()
{
    bool set = false;
    const int wanted = qEnvironmentVariableIntValue("SPEAKDESK_SYNTHESIS_PROCESSES", &set);
    if (set)
        return std::clamp(wanted, 0, 64);
    const int cores = int(std::thread::hardware_concurrency());
    return cores >= 2 ? cores : 0;
}

std::unique_ptr<SynthesisCrew> SynthesisCrew::start(int helpers)
{
    if (helpers <= 0)
        return nullptr;
    const std::string path = helperPath();
    if (path.empty() || ::access(path.c_str(), X_OK) != 0)
        return nullptr;
    auto d = std::make_unique<Private>();
    d->helpers.reserve(size_t(helpers)); // the threads hold on to their helper
    for (int i = 0; i < helpers; ++i) {
        if (std::optional<Helper> helper = spawnHelper(path))
            d->helpers.push_back(std::move(*helper));
    }
    // They start side by side; a helper whose engine does not start, or not within a while, is
    // let go.
    std::erase_if(d->helpers, [](Helper &helper) {
        timeval patience { ReadyPatienceSeconds, 0 };
        ::setsockopt(helper.socket, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
        const std::optional<wire::Message> ready = helper.inbox->receive();
        patience = {};
        ::setsockopt(helper.socket, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
        if (ready && ready->kind == wire::Kind::Ready)
            return false;
        ::kill(helper.pid, SIGKILL);
        while (::waitpid(helper.pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        ::close(helper.socket);
        return true;
    });
    if (d->helpers.empty())
        return nullptr;
    d->working = int(d->helpers.size());
    for (Helper &helper : d->helpers)
        helper.thread = std::thread([d = d.get(), &helper] { d->work(helper); });
    return std::unique_ptr<SynthesisCrew>(new SynthesisCrew(std::move(d)));
}

SynthesisCrew::SynthesisCrew(std::unique_ptr<Private> d)
    : d(std::move(d))
{
}

SynthesisCrew::~SynthesisCrew()
{
    {
        std::lock_guard lock(d->mutex);
        d->stopping = true;
    }
    d->changed.notify_all();
    // What a helper is still making is not wanted any more.
    for (Helper &helper : d->helpers) {
        ::kill(helper.pid, SIGKILL);
        ::shutdown(helper.socket, SHUT_RDWR);
    }
    for (Helper &helper : d->helpers) {
        helper.thread.join();
        while (::waitpid(helper.pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        ::close(helper.socket);
    }
}

qsizetype SynthesisCrew::lookAhead() const
{
    return 2 * qsizetype(d->helpers.size()) + 1;
}

void SynthesisCrew::queue(Request request)
{
    {
        std::lock_guard lock(d->mutex);
        d->slots.emplace_back().request = std::move(request);
    }
    d->changed.notify_all();
}

SynthesisCrew::Outcome SynthesisCrew::replay(
    qsizetype index, Receiver &receiver, const std::function<bool()> &aborted)
{
    using namespace std::chrono_literals;
    std::unique_lock lock(d->mutex);
    Slot &slot = d->slots[size_t(index)];
    while (slot.state != Slot::Made) {
        // Its helper failed, or every helper is gone.
        if (slot.state == Slot::Failed || (slot.state == Slot::Queued && d->working == 0)) {
            if (slot.state == Slot::Queued)
                d->nextFree = index + 1;
            slot.state = Slot::Replayed;
            return Outcome::NotTaken;
        }
        if (aborted())
            return Outcome::Stopped;
        // Purging sets no signal of its own: look again a few times a second.
        d->changed.wait_for(lock, 20ms);
    }
    const QByteArray answer = std::move(slot.answer);
    slot.state = Slot::Replayed;
    lock.unlock();
    return wire::replay(answer, receiver) ? Outcome::Replayed : Outcome::Stopped;
}

} // namespace platform::espeak
