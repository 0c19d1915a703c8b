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
    // The largest body accepted.
    qint64 maxBytes = 256 * 1024 * 1024;
    // Redirects followed, never from HTTPS to plain HTTP.
    int maxRedirects = 5;
};

} // namespace platform
