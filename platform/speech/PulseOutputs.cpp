#include "PulseOutputs.h"

#include <algorithm>
#include <chrono>
#include <pulse/pulseaudio.h>

namespace platform {

namespace {
constexpr auto QueryTimeout = std::chrono::seconds(3);

struct Query
{
    QList<std::pair<uint32_t, SpObjectToken>> sinks;
    bool listed = false;
};
} // namespace

QList<SpObjectToken> pulseOutputs()
{
    pa_mainloop *loop = pa_mainloop_new();
    pa_context *context = pa_context_new(pa_mainloop_get_api(loop), "Speakdesk outputs");
    Query query;
    pa_operation *listing = nullptr;
    const auto deadline = std::chrono::steady_clock::now() + QueryTimeout;

    if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0) {
        while (std::chrono::steady_clock::now() < deadline && !query.listed) {
            const pa_context_state_t state = pa_context_get_state(context);
            if (!PA_CONTEXT_IS_GOOD(state))
                break;
            if (state == PA_CONTEXT_READY && !listing) {
                listing = pa_context_get_sink_info_list(
                    context,
                    [](pa_context *, const pa_sink_info *info, int eol, void *data) {
                        auto *q = static_cast<Query *>(data);
                        if (eol)
                            q->listed = true;
                        else if (info)
                            q->sinks.append({ info->index,
                                SpObjectToken(
                                    QString::fromUtf8(info->name), QString::fromUtf8(info->description)) });
                    },
                    &query);
                if (!listing)
                    break;
            }
            if (pa_mainloop_prepare(loop, 50 * 1000) < 0 || pa_mainloop_poll(loop) < 0
                || pa_mainloop_dispatch(loop) < 0)
                break;
        }
    }
    if (listing)
        pa_operation_unref(listing);
    pa_context_disconnect(context);
    pa_context_unref(context);
    pa_mainloop_free(loop);

    if (!query.listed)
        return {};
    std::sort(query.sinks.begin(), query.sinks.end(),
        [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<SpObjectToken> tokens;
    for (const auto &sink : std::as_const(query.sinks))
        tokens.append(sink.second);
    return tokens;
}

QString nameOfOutput(const SpObjectToken &output)
{
    return output.isNull() ? QStringLiteral("the default audio output")
                           : QStringLiteral("the audio output \"%1\"").arg(output.GetDescription());
}

} // namespace platform
