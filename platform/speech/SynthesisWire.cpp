/*
 * Packs requests, audio and engine events into byte messages, moves them over a socket and unpacks
 * them for a receiver. encodeRequest and decodeRequest mirror each other field by field, as do
 * appendEvent and decodeEvent, so a change to one needs the same change in the other. Inbox
 * collects incoming bytes and cuts them at message borders: receive hands out a view of one
 * message, receiveAnswer an owned run of messages. Both take from the same buffer and offset, in
 * order of arrival. answerEnd and replay then walk such a run without touching the socket.
 */
#include "SynthesisWire.h"

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

namespace platform::espeak::wire {

namespace {
// One kind byte, three zero bytes and four bytes of payload size.
constexpr qsizetype HeaderSize = 8;
// No single message is larger: the engine hands over 40 ms of audio at a time, and a request is
// one chunk of text.
constexpr quint32 LargestPayload = 64 << 20;
// A large read picks up many small messages in one call; fill also grows the buffer by this much
// each time.
constexpr qsizetype ReadAtOnce = 256 * 1024;

template <typename T> void put(QByteArray &bytes, T value)
{
    bytes.append(reinterpret_cast<const char *>(&value), sizeof value);
}

// Reads fixed-size values from the front of a payload.
class Reader
{
public:
    // Keeps only a view, so the payload must outlive the reader. Byte arrays handed out by get and
    // rest are deep copies and may outlive both.
    explicit Reader(QByteArrayView bytes)
        : m_bytes(bytes)
    {
    }
    template <typename T> bool get(T &value)
    {
        // Compares against what is left, so a short payload fails here and m_at never passes the
        // end.
        if (m_bytes.size() - m_at < qsizetype(sizeof value))
            return false;
        std::memcpy(&value, m_bytes.data() + m_at, sizeof value);
        m_at += sizeof value;
        return true;
    }
    bool get(QByteArray &value, qsizetype size)
    {
        if (size < 0 || m_bytes.size() - m_at < size)
            return false;
        value = m_bytes.sliced(m_at, size).toByteArray();
        m_at += size;
        return true;
    }
    QByteArray rest() const { return m_bytes.sliced(m_at).toByteArray(); }

private:
    QByteArrayView m_bytes;
    qsizetype m_at = 0;
};

quint32 payloadSize(const char *header)
{
    quint32 size = 0;
    // Copied rather than read through a pointer, because messages start at even offsets, which
    // need not suit a 32-bit load. The caller makes sure a whole header is there.
    std::memcpy(&size, header + 4, sizeof size);
    return size;
}

qsizetype padded(qsizetype size)
{
    // Rounds up to even: 5 becomes 6, 6 stays 6. The size in the header is the unpadded one.
    return size + (size & 1);
}

std::optional<EngineEvent> decodeEvent(QByteArrayView payload)
{
    Reader reader(payload);
    qint32 kind = 0, textPosition = 0, length = 0, audioMilliseconds = 0;
    // The kind is checked while still a number, so a value outside Word to Phoneme never becomes
    // an EngineEvent::Kind.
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

// Calls visit for each message of bytes, in order, while it returns true.
template <typename Visit> void forEachMessage(QByteArrayView bytes, Visit visit)
{
    qsizetype at = 0;
    while (bytes.size() - at >= HeaderSize) {
        const quint32 size = payloadSize(bytes.data() + at);
        // A message cut short ends the walk unvisited, so visit sees complete payloads only.
        if (qsizetype(size) > bytes.size() - at - HeaderSize)
            return;
        if (!visit(Message { Kind(bytes.at(at)), bytes.sliced(at + HeaderSize, size) }))
            return;
        // Steps over the padding byte that the size does not count. If that byte is missing at the
        // very end, the remainder turns negative and the loop stops.
        at += HeaderSize + padded(size);
    }
}
} // namespace

void append(QByteArray &bytes, Kind kind, QByteArrayView payload)
{
    put(bytes, kind);
    bytes.append(3, '\0');
    put(bytes, quint32(payload.size()));
    bytes.append(payload);
    if (payload.size() & 1)
        bytes.append('\0');
}

QByteArray encode(Kind kind, QByteArrayView payload)
{
    QByteArray bytes;
    bytes.reserve(HeaderSize + padded(payload.size()));
    append(bytes, kind, payload);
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
    // The voice id carries its length because the text after it has none: decodeRequest takes
    // whatever remains as the text. The fixed fields fill 15 bytes, so a 2-byte voice and 5 bytes
    // of text make 22.
    put(payload, quint32(request.voiceId.size()));
    payload.append(request.voiceId);
    payload.append(request.utf8);
    return encode(Kind::Request, payload);
}

std::optional<Request> decodeRequest(QByteArrayView payload)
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

void appendEvent(QByteArray &bytes, const EngineEvent &event)
{
    // Builds the message in place instead of through append, which would need the payload
    // assembled first. The four fields take 16 bytes; a 3-byte name gives size 19, one padding
    // byte and 28 bytes in all.
    const qint32 fields[] = { qint32(event.kind), event.textPosition, event.length, event.audioMilliseconds };
    const qsizetype size = qsizetype(sizeof fields) + event.name.size();
    put(bytes, Kind::Event);
    bytes.append(3, '\0');
    put(bytes, quint32(size));
    bytes.append(reinterpret_cast<const char *>(fields), sizeof fields);
    bytes.append(event.name);
    if (size & 1)
        bytes.append('\0');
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
        // A stream socket may accept only part of the data, so the loop goes on from the first
        // unsent byte.
        data += sent;
        left -= sent;
    }
    return true;
}

Inbox::Inbox(int fd)
    : m_fd(fd)
{
}

std::optional<qsizetype> Inbox::messageSize(qsizetype at) const
{
    if (m_buffer.size() - at < HeaderSize)
        return std::nullopt;
    // Header and padding are included, so this is the distance to the next message, not the
    // payload size.
    return HeaderSize + padded(payloadSize(m_buffer.constData() + at));
}

bool Inbox::fill()
{
    // What was taken is dropped first, so the buffer holds at most one answer and what follows.
    if (m_at > 0) {
        m_buffer.remove(0, m_at);
        m_at = 0;
    }
    const qsizetype used = m_buffer.size();
    m_buffer.resize(used + ReadAtOnce);
    for (;;) {
        const ssize_t got = ::recv(m_fd, m_buffer.data() + used, size_t(ReadAtOnce), 0);
        if (got < 0 && errno == EINTR)
            continue;
        // Cuts the buffer back to the bytes really received, also on failure. End of stream, an
        // error and an expired receive timeout all return false.
        m_buffer.resize(used + std::max<qsizetype>(got, 0));
        return got > 0;
    }
}

std::optional<Message> Inbox::receive()
{
    std::optional<qsizetype> size;
    // Asks for the size again after each fill, since the header itself may arrive in pieces and
    // fill moves m_at. An oversized payload is refused before more is read for it.
    while (!(size = messageSize(m_at)) || m_buffer.size() - m_at < *size) {
        if ((size && *size - HeaderSize > LargestPayload) || !fill())
            return std::nullopt;
    }
    const char *header = m_buffer.constData() + m_at;
    const Message message { Kind(header[0]), QByteArrayView(header + HeaderSize, payloadSize(header)) };
    // Only the offset moves; the bytes stay in place until the next fill, which keeps the returned
    // view usable.
    m_at += *size;
    return message;
}

std::optional<QByteArray> Inbox::receiveAnswer()
{
    qsizetype end = m_at; // the end of the messages looked at
    for (;;) {
        const std::optional<qsizetype> size = messageSize(end);
        if (!size || m_buffer.size() - end < *size) {
            if (size && *size - HeaderSize > LargestPayload)
                return std::nullopt;
            const qsizetype looked = end - m_at;
            if (!fill())
                return std::nullopt;
            // fill drops the taken bytes and shifts the rest to the front, so the distance from
            // m_at is kept rather than the old offset. Messages already looked at are not scanned
            // again.
            end = m_at + looked;
            continue;
        }
        const Kind kind = Kind(m_buffer.at(end));
        end += *size;
        if (kind == Kind::End || kind == Kind::Failure)
            break;
    }
    QByteArray answer;
    // When the buffer holds exactly this answer it is handed over whole, which saves copying its
    // audio. Otherwise the bytes after it belong to the next message and must stay.
    if (m_at == 0 && end == m_buffer.size()) {
        answer = std::exchange(m_buffer, {});
    } else {
        answer = m_buffer.mid(m_at, end - m_at);
        m_at = end;
    }
    return answer;
}

Kind answerEnd(const QByteArray &answer)
{
    // An answer without one complete message counts as a failure.
    Kind last = Kind::Failure;
    forEachMessage(answer, [&](const Message &message) {
        last = message.kind;
        return true;
    });
    return last;
}

bool replay(const QByteArray &answer, Receiver &receiver)
{
    bool ranToEnd = false;
    forEachMessage(answer, [&](const Message &message) {
        switch (message.kind) {
        // The receiver's return value decides whether the walk goes on; if it stops here, End is
        // never reached and ranToEnd stays false.
        case Kind::Audio:
            // Every message starts at an even offset, so the samples are aligned.
            return receiver.audio(reinterpret_cast<const qint16 *>(message.payload.data()),
                int(message.payload.size() / qsizetype(sizeof(qint16))));
        case Kind::Event:
            if (const std::optional<EngineEvent> event = decodeEvent(message.payload))
                receiver.event(*event);
            return true;
        case Kind::End:
            // Only a payload of the single byte 1 means a full run. An answer that ends in Failure
            // also leaves this false.
            ranToEnd = message.payload == QByteArrayView("\1");
            return false;
        default:
            return true;
        }
    });
    return ranToEnd;
}

} // namespace platform::espeak::wire
