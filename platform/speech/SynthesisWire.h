#pragma once

#include "Espeak.h"

#include <QByteArray>
#include <optional>
#include <vector>

namespace platform::espeak::wire {

// What a synthesizer helper process and the program it works for say to each other over one
// local socket: the program sends requests; the helper answers each with the engine's audio and
// events in the order the engine made them, then an end. Every message is a kind byte, a 32-bit
// payload size and the payload, in the machine's byte order (both ends run on the same machine).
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
    QByteArray payload;
};

QByteArray encode(Kind kind, QByteArrayView payload);
QByteArray encodeRequest(const Request &request);
QByteArray encodeEvent(const EngineEvent &event);
std::optional<Request> decodeRequest(const QByteArray &payload);
std::optional<EngineEvent> decodeEvent(const QByteArray &payload);

// Blocking reads and writes on the socket fd; false when the other end is gone or the data is
// malformed. Writes never raise SIGPIPE.
bool send(int fd, QByteArrayView bytes);
std::optional<Message> receive(int fd);

// Replays an answer's messages into receiver in their order. Returns false when the receiver
// stopped it, or when the synthesis had been stopped in the helper.
bool replay(const std::vector<Message> &answer, Receiver &receiver);

} // namespace platform::espeak::wire
