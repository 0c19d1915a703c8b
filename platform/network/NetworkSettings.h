#pragma once

#include <QtGlobal>
#include <chrono>

namespace platform {

// Limits every transfer of the network service keeps.
struct NetworkSettings
{
    // The whole transfer, from the request to the last byte.
    std::chrono::milliseconds deadline = std::chrono::minutes(10);
    // The longest wait for the next bytes.
    std::chrono::milliseconds stallTimeout = std::chrono::seconds(30);
    // The largest body a download accepts.
    qint64 maxBytes = 256 * 1024 * 1024;
    // The largest reply a text fetch accepts: it is kept in memory, and a word or a short page
    // is all it is for.
    qint64 maxTextBytes = 64 * 1024;
    // Redirects followed, never from HTTPS to plain HTTP.
    int maxRedirects = 5;
};

} // namespace platform
