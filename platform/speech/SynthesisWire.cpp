#include "SynthesisWire.h"

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

namespace platform::espeak::wire {

namespace {
// No single message is larger: the engine hands over 40 ms of audio at a time, and a request is
// one chunk of text.
constexpr quint32 LargestPayload = 64 << 20;

constexpr qsizetype HeaderSize = sizeof(Kind) + sizeof(quint32);

template <typename T> void put(QByteArray &bytes, T value)
{
    bytes.append(reinterpret_cast<const char *>(&value), sizeof value);
}

// Reads fixed-size values from the front of a payload.
class Reader
{
public:
    explicit Reader(const QByteArray &bytes)
        : m_bytes(bytes)
    {
    }
    template <typename T> bool get(T &value)
    {
        if (m_bytes.size() - m_at < qsizetype(sizeof value))
            return false;
        std::memcpy(&value, m_bytes.constData() + m_at, sizeof value);
        m_at += sizeof value;
        return true;
    }
    bool get(QByteArray &value, qsizetype size)
    {
        if (size < 0 || m_bytes.size() - m_at < size)
            return false;
        value = m_bytes.mid(m_at, size);
        m_at += size;
        return true;
    }
    QByteArray rest() const { return m_bytes.mid(m_at); }

private:
    const QByteArray &m_bytes;
    qsizetype m_at = 0;
};

bool readExactly(int fd, char *data, qsizetype size)
{
    while (size > 0) {
        const ssize_t got = ::recv(fd, data, size_t(size), 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        data += got;
        size -= got;
    }
    return true;
}
} // namespace

QByteArray encode(Kind kind, QByteArrayView payload)
{
    QByteArray bytes;
    bytes.reserve(HeaderSize + payload.size());
    put(bytes, kind);
    put(bytes, quint32(payload.size()));
    bytes.append(payload);
    return bytes;
}

QByteArray encodeRequest(const Request &request)
{
    QByteArray payload;
    put(payload, qint32(request.wordsPerMinute));
    put(payload, qint32(request.wordGap));
    put(payload, quint8(request.ssml));
    put(payload, quint8(request.punctuation));
    put(payload, quint8(request.endPause));
    put(payload, quint32(request.voiceId.size()));
    payload.append(request.voiceId);
    payload.append(request.utf8);
    return encode(Kind::Request, payload);
}

std::optional<Request> decodeRequest(const QByteArray &payload)
{
    Reader reader(payload);
    Request request;
    qint32 wordsPerMinute = 0, wordGap = 0;
    quint8 ssml = 0, punctuation = 0, endPause = 0;
    quint32 voiceSize = 0;
    if (!reader.get(wordsPerMinute) || !reader.get(wordGap) || !reader.get(ssml) || !reader.get(punctuation)
        || !reader.get(endPause) || !reader.get(voiceSize) || !reader.get(request.voiceId, qsizetype(voiceSize)))
        return std::nullopt;
    request.wordsPerMinute = wordsPerMinute;
    request.wordGap = wordGap;
    request.ssml = ssml;
    request.punctuation = punctuation;
    request.endPause = endPause;
    request.utf8 = reader.rest();
    return request;
}

QByteArray encodeEvent(const EngineEvent &event)
{
    QByteArray payload;
    put(payload, qint32(event.kind));
    put(payload, qint32(event.textPosition));
    put(payload, qint32(event.length));
    put(payload, qint32(event.audioMilliseconds));
    payload.append(event.name);
    return encode(Kind::Event, payload);
}

std::optional<EngineEvent> decodeEvent(const QByteArray &payload)
{
    Reader reader(payload);
    qint32 kind = 0, textPosition = 0, length = 0, audioMilliseconds = 0;
    if (!reader.get(kind) || !reader.get(textPosition) || !reader.get(length) || !reader.get(audioMilliseconds)
        || kind < EngineEvent::Word || kind > EngineEvent::Phoneme)
        return std::nullopt;
    EngineEvent event;
    event.kind = EngineEvent::Kind(kind);
    event.textPosition = textPosition;
    event.length = length;
    event.audioMilliseconds = audioMilliseconds;
    event.name = reader.rest();
    return event;
}

bool send(int fd, QByteArrayView bytes)
{
    const char *data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t sent = ::send(fd, data, size_t(left), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        data += sent;
        left -= sent;
    }
    return true;
}

std::optional<Message> receive(int fd)
{
    char header[HeaderSize];
    if (!readExactly(fd, header, sizeof header))
        return std::nullopt;
    Message message;
    quint32 size = 0;
    std::memcpy(&message.kind, header, sizeof(Kind));
    std::memcpy(&size, header + sizeof(Kind), sizeof size);
    if (size > LargestPayload)
        return std::nullopt;
    message.payload.resize(qsizetype(size));
    if (!readExactly(fd, message.payload.data(), qsizetype(size)))
        return std::nullopt;
    return message;
}

bool replay(const std::vector<Message> &answer, Receiver &receiver)
{
    for (const Message &message : answer) {
        switch (message.kind) {
        case Kind::Audio:
            if (!receiver.audio(reinterpret_cast<const qint16 *>(message.payload.constData()),
                    int(message.payload.size() / qsizetype(sizeof(qint16)))))
                return false;
            break;
        case Kind::Event:
            if (const std::optional<EngineEvent> event = decodeEvent(message.payload))
                receiver.event(*event);
            break;
        case Kind::End:
            return message.payload == QByteArrayView("\1");
        default:
            break;
        }
    }
    return false;
}

} // namespace platform::espeak::wire
