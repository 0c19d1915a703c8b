#include "PulseOutputs.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <optional>
#include <pulse/pulseaudio.h>

namespace platform {

namespace {
constexpr auto QueryTimeout = std::chrono::seconds(3);
using Clock = std::chrono::steady_clock;
using Sinks = QList<std::pair<uint32_t, SpObjectToken>>;

// One connection answers every query: connecting takes several round trips to the server, and
// the list is asked for at start, at every change of output and whenever speech looks for its
// device again. A connection the server dropped is replaced at the next query.
class ServerConnection
{
public:
    ~ServerConnection() { drop(); }

    std::optional<Sinks> sinks()
    {
        const std::lock_guard lock(m_mutex);
        const auto deadline = Clock::now() + QueryTimeout;
        // A server that went away since the last query is only noticed by asking: once more on
        // a fresh connection.
        for (int attempt = 0; attempt < 2 && connect(deadline); ++attempt) {
            if (std::optional<Sinks> listed = list(deadline))
                return listed;
            drop();
        }
        return std::nullopt;
    }

private:
    bool good() const { return PA_CONTEXT_IS_GOOD(pa_context_get_state(m_context)); }

    // Waits at most 50 ms, so that the deadline is looked at.
    bool step()
    {
        return pa_mainloop_prepare(m_loop, 50 * 1000) >= 0 && pa_mainloop_poll(m_loop) >= 0
            && pa_mainloop_dispatch(m_loop) >= 0;
    }

    bool connect(Clock::time_point deadline)
    {
        if (m_context) {
            // Takes in what came since the last query, a hang-up among it.
            while (pa_mainloop_iterate(m_loop, 0, nullptr) > 0) {
            }
            if (!good())
                drop();
        }
        if (!m_context) {
            m_loop = pa_mainloop_new();
            m_context = pa_context_new(pa_mainloop_get_api(m_loop), "Speakdesk outputs");
            if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
                drop();
                return false;
            }
        }
        while (Clock::now() < deadline && good()) {
            if (pa_context_get_state(m_context) == PA_CONTEXT_READY)
                return true;
            if (!step())
                break;
        }
        drop();
        return false;
    }

    std::optional<Sinks> list(Clock::time_point deadline)
    {
        struct Query
        {
            Sinks sinks;
            bool listed = false;
        } query;
        pa_operation *listing = pa_context_get_sink_info_list(
            m_context,
            [](pa_context *, const pa_sink_info *info, int eol, void *data) {
                auto *q = static_cast<Query *>(data);
                if (eol)
                    q->listed = true;
                else if (info)
                    q->sinks.append({ info->index,
                        SpObjectToken(QString::fromUtf8(info->name), QString::fromUtf8(info->description)) });
            },
            &query);
        if (!listing)
            return std::nullopt;
        while (!query.listed && Clock::now() < deadline && good() && step()) {
        }
        if (!query.listed)
            pa_operation_cancel(listing); // its answer must not come to a query that is gone
        pa_operation_unref(listing);
        return query.listed ? std::optional(query.sinks) : std::nullopt;
    }

    void drop()
    {
        if (m_context) {
            pa_context_disconnect(m_context);
            pa_context_unref(m_context);
            m_context = nullptr;
        }
        if (m_loop) {
            pa_mainloop_free(m_loop);
            m_loop = nullptr;
        }
    }

    std::mutex m_mutex;
    pa_mainloop *m_loop = nullptr;
    pa_context *m_context = nullptr;
};
} // namespace

QList<SpObjectToken> pulseOutputs()
{
    static ServerConnection server;
    std::optional<Sinks> sinks = server.sinks();
    if (!sinks)
        return {};
    std::sort(sinks->begin(), sinks->end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<SpObjectToken> tokens;
    for (const auto &sink : std::as_const(*sinks))
        tokens.append(sink.second);
    return tokens;
}

QString nameOfOutput(const SpObjectToken &output)
{
    return output.isNull() ? QStringLiteral("the default audio output")
                           : QStringLiteral("the audio output \"%1\"").arg(output.GetDescription());
}

} // namespace platform
