// Starts a program and prints, as "<milliseconds> <pid>", how long it took until a window of the
// given caption became viewable; then waits for the program and ends with its status.
// measure-read-startup times with it because it waits for the X server's MapNotify instead of
// polling: a poller's own processes would take the second core from the program it times.
// Usage: map_watch caption program [arguments...]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

template <typename Reply> using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    const Owned<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

bool hasCaption(
    xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property, const std::string &caption)
{
    const Owned<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection,
            xcb_get_property(connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr),
        &std::free);
    if (!reply)
        return false;
    const auto *text = static_cast<const char *>(xcb_get_property_value(reply.get()));
    return std::string(text, xcb_get_property_value_length(reply.get())) == caption;
}

// A window manager maps its frame around the program's window, so the caption may sit one level down.
bool isCaptioned(
    xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property, const std::string &caption)
{
    if (hasCaption(connection, window, property, caption))
        return true;
    const Owned<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr), &std::free);
    if (!tree)
        return false;
    const xcb_window_t *children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        if (hasCaption(connection, children[i], property, caption))
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s caption program [arguments...]\n", argv[0]);
        return 2;
    }
    const std::string caption = argv[1];
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "map_watch: cannot open the X display\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_atom_t name = atom(connection, "_NET_WM_NAME");
    // Listening starts before the program does, so its map cannot be missed.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[2], argv + 2);
        std::perror(argv[2]);
        _exit(127);
    }

    int status = 0;
    for (;;) {
        xcb_generic_event_t *event = xcb_poll_for_event(connection);
        if (!event) {
            if (waitpid(child, &status, WNOHANG) == child) {
                std::fprintf(stderr, "map_watch: %s ended before showing its window\n", argv[2]);
                return 1;
            }
            pollfd display { xcb_get_file_descriptor(connection), POLLIN, 0 };
            // The timeout only notices a program that ends without a window.
            poll(&display, 1, 100);
            continue;
        }
        const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
        const xcb_window_t window = mapped ? reinterpret_cast<xcb_map_notify_event_t *>(event)->window : 0;
        std::free(event);
        if (mapped && isCaptioned(connection, window, name, caption)) {
            const auto shown = std::chrono::steady_clock::now() - start;
            std::printf("%lld %d\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(shown).count()),
                static_cast<int>(child));
            std::fflush(stdout);
            break;
        }
    }
    xcb_disconnect(connection);
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
