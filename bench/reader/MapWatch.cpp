// Starts a program and prints, as "<mapped ms> <answered ms> <pid>", how long it took until a
// window of the given caption became viewable, and until that window answered a window manager's
// ping sent at that moment; then waits for the program and ends with its status. The program
// handles the X server's events in order, so its answer comes after the first frame it painted
// on the map's expose: what a user sees and can click. measure-read-startup times with it because
// it waits for the X server's word instead of polling: a poller's own processes would take the
// second core from the program it times.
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

// The program's window of that caption: the mapped one, or, when a window manager mapped its frame
// around it, one level down. XCB_WINDOW_NONE when neither has the caption.
xcb_window_t captioned(
    xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property, const std::string &caption)
{
    if (hasCaption(connection, window, property, caption))
        return window;
    const Owned<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr), &std::free);
    if (!tree)
        return XCB_WINDOW_NONE;
    const xcb_window_t *children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        if (hasCaption(connection, children[i], property, caption))
            return children[i];
    }
    return XCB_WINDOW_NONE;
}

// Sends the window the window manager's ping; its answer comes back to the root window.
void ping(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t protocols, xcb_atom_t pingAtom)
{
    xcb_client_message_event_t message {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = protocols;
    message.data.data32[0] = pingAtom;
    message.data.data32[1] = XCB_CURRENT_TIME;
    message.data.data32[2] = window;
    xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&message));
    xcb_flush(connection);
}

long long millisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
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
    const xcb_atom_t protocols = atom(connection, "WM_PROTOCOLS");
    const xcb_atom_t pingAtom = atom(connection, "_NET_WM_PING");
    // Listening starts before the program does, so its map cannot be missed. Qt sends its answer
    // to a ping to the root window's structure listeners.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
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
    xcb_window_t program = XCB_WINDOW_NONE;
    long long mappedMs = 0;
    for (;;) {
        xcb_generic_event_t *event = xcb_poll_for_event(connection);
        if (!event) {
            if (waitpid(child, &status, WNOHANG) == child) {
                std::fprintf(stderr, "map_watch: %s ended before answering on its window\n", argv[2]);
                return 1;
            }
            pollfd display { xcb_get_file_descriptor(connection), POLLIN, 0 };
            // The timeout only notices a program that ends without a window.
            poll(&display, 1, 100);
            continue;
        }
        const int type = event->response_type & 0x7f;
        if (type == XCB_MAP_NOTIFY && program == XCB_WINDOW_NONE) {
            program = captioned(connection, reinterpret_cast<xcb_map_notify_event_t *>(event)->window, name, caption);
            if (program != XCB_WINDOW_NONE) {
                mappedMs = millisecondsSince(start);
                ping(connection, program, protocols, pingAtom);
            }
        } else if (type == XCB_CLIENT_MESSAGE && program != XCB_WINDOW_NONE) {
            const auto *answer = reinterpret_cast<xcb_client_message_event_t *>(event);
            if (answer->type == protocols && answer->data.data32[0] == pingAtom && answer->data.data32[2] == program) {
                std::printf("%lld %lld %d\n", mappedMs, millisecondsSince(start), static_cast<int>(child));
                std::fflush(stdout);
                std::free(event);
                break;
            }
        }
        std::free(event);
    }
    xcb_disconnect(connection);
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
