#pragma once

namespace dictionary {

// Counts the library's live objects and the locks its class factories hold, so that
// DllCanUnloadNow can tell whether the library may go.
void lockServer();
void unlockServer();
bool serverInUse();

// Held by every object of the library for its lifetime.
struct ServerReference
{
    ServerReference() { lockServer(); }
    ~ServerReference() { unlockServer(); }
    ServerReference(const ServerReference &) = delete;
    ServerReference &operator=(const ServerReference &) = delete;
};

} // namespace dictionary
