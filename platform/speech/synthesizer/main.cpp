// A helper process that synthesizes chunks of text for a program writing speech to a file: the
// engine is one global object per process, so several of these let a long text use every core.
// It speaks only over the socket it inherits as file descriptor 3, and ends when that closes.

#include <Espeak.h>
#include <SpError.h>
#include <SynthesisWire.h>

#include <csignal>

using namespace platform::espeak;

namespace {
constexpr int Socket = 3;
// Audio is sent in pieces of about this size, so the program replays while the engine goes on.
constexpr qsizetype SendAt = 64 * 1024;

// Hands the engine's output to the socket in the engine's order.
class Answer : public Receiver
{
public:
    bool audio(const qint16 *samples, int count) override
    {
        append(wire::Kind::Audio, QByteArrayView(reinterpret_cast<const char *>(samples), count * qsizetype(2)));
        return m_sent;
    }
    void event(const EngineEvent &event) override { wire::appendEvent(m_buffer, event); }
    // Returns false when the program is gone.
    bool end(bool ranToEnd)
    {
        append(wire::Kind::End, ranToEnd ? QByteArrayView("\1") : QByteArrayView("\0", 1));
        return flush();
    }

private:
    void append(wire::Kind kind, QByteArrayView payload)
    {
        wire::append(m_buffer, kind, payload);
        if (m_buffer.size() >= SendAt)
            flush();
    }
    bool flush()
    {
        m_sent = m_sent && wire::send(Socket, m_buffer);
        m_buffer.resize(0); // keeps the room for the next messages
        return m_sent;
    }

    QByteArray m_buffer;
    bool m_sent = true;
};
} // namespace

int main()
{
    std::signal(SIGPIPE, SIG_IGN);
    try {
        start();
    } catch (const platform::SpError &error) {
        // The program then synthesizes itself and reports the same failure.
        wire::send(Socket, wire::encode(wire::Kind::Failure, error.description().toUtf8()));
        return 1;
    }
    if (!wire::send(Socket, wire::encode(wire::Kind::Ready, {})))
        return 0;
    wire::Inbox inbox(Socket);
    Answer answer;
    while (const std::optional<wire::Message> message = inbox.receive()) {
        const std::optional<Request> request
            = message->kind == wire::Kind::Request ? wire::decodeRequest(message->payload) : std::nullopt;
        if (!request)
            return 1;
        try {
            const bool ranToEnd = synthesize(*request, answer);
            if (!answer.end(ranToEnd))
                return 0;
        } catch (const platform::SpError &error) {
            if (!wire::send(Socket, wire::encode(wire::Kind::Failure, error.description().toUtf8())))
                return 0;
        }
    }
    return 0;
}
