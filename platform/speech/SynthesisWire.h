#pragma once

#include "Espeak.h"

#include <QByteArray>
#include <optional>

namespace platform::espeak::wire {

// What a synthesizer helper process and the program it works for say to each other over one
// local socket: the program sends requests; the helper answers each with the engine's audio and
// events in the order the engine made them, then an end. Every message is a kind byte, three zero
// bytes, a 32-bit payload size and the payload padded to an even length, in the machine's byte
// order (both ends run on the same machine): audio samples in a run of messages stay aligned.
enum class Kind : char {
    Ready = 'H', // the helper's engine started
    Request = 'R',
    Audio = 'A',
    Event = 'E',
    End = 'D', // the request is done; payload: 1 when the synthesis ran to its end
    Failure = 'F', // the engine refused the request; payload: the reason
};

struct Message
{
    Kind kind = Kind::End;
    QByteArrayView payload;
};

// Appends a message to bytes.
void append(QByteArray &bytes, Kind kind, QByteArrayView payload);
void appendEvent(QByteArray &bytes, const EngineEvent &event);
QByteArray encode(Kind kind, QByteArrayView payload);
QByteArray encodeRequest(const Request &request);
std::optional<Request> decodeRequest(QByteArrayView payload);

// Writes every byte to the socket; false when the other end is gone. Never raises SIGPIPE.
bool send(int fd, QByteArrayView bytes);

// Reads a socket's messages through a buffer, so that a stream of small messages costs few
// system calls.
class Inbox
{
public:
    explicit Inbox(int fd);
    // The next message, valid until the next call; nothing when the other end is gone or sent
    // something malformed.
    std::optional<Message> receive();
    // The messages of one answer as they came, up to and including its End or Failure.
    std::optional<QByteArray> receiveAnswer();

private:
    // The size of the whole message at offset at of the buffer, once its header is there.
    std::optional<qsizetype> messageSize(qsizetype at) const;
    bool fill();

    int m_fd;
    QByteArray m_buffer;
    qsizetype m_at = 0; // where the next message starts
};

// The kind of an answer's last message.
Kind answerEnd(const QByteArray &answer);
// Replays an answer's messages into receiver in their order. Returns false when the receiver
// stopped it, or when the synthesis had been stopped in the helper.
bool replay(const QByteArray &answer, Receiver &receiver);

} // namespace platform::espeak::wire
