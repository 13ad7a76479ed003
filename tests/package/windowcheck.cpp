// windowcheck: starts a program on $DISPLAY (a display of its own, with no window
// manager, as under xvfb-run), waits for its window to be mapped with TITLE in its
// title, closes that window as a window manager does when the user closes it
// (WM_DELETE_WINDOW), and expects the program to end with status 0.
//
//   windowcheck TITLE -- COMMAND ARGS...
//
// Exit status 0 when all of that happened within a minute for each step; otherwise
// 1, with what did not on stderr (the program is then killed).

#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Applied twice: once from program start to a window with the right title, and again from the
// close request to the exit, so a passing run can take almost two minutes.
constexpr int kStepMs = 60000;

// Process id of the started program while it still has to be reaped. It goes back to 0 after each
// waitpid, so that fail() does not signal an id the system may have given to another process.
pid_t child = 0;

[[noreturn]] void fail(const std::string& message)
{
    std::fprintf(stderr, "windowcheck: %s\n", message.c_str());
    // Zero would make kill() signal the whole process group and -1 nearly every process, so a
    // failed fork or a reaped child must not get this far.
    if (child > 0)
        kill(child, SIGKILL);
    std::exit(1);
}

xcb_atom_t atom(xcb_connection_t* connection, std::string_view name)
{
    // The 0 for only_if_exists has the server create a name it does not know yet, so XCB_ATOM_NONE
    // comes back only when the request itself fails.
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.data()), nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return result;
}

std::string property(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t name)
{
    std::string text;
    // The length counts 32-bit units, so up to 4096 bytes are read. A missing property, or a
    // window that is already gone, yields an empty string; a single 32-bit value yields four raw
    // bytes.
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr);
    if (reply)
        text.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                    static_cast<std::size_t>(xcb_get_property_value_length(reply)));
    std::free(reply);
    return text;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4 || std::string_view(argv[2]) != "--") {
        std::fprintf(stderr, "usage: windowcheck TITLE -- COMMAND ARGS...\n");
        return 2;
    }
    const std::string title = argv[1];

    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection))
        fail("cannot connect to the X display $DISPLAY");
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // Watched before the program starts, so that its map cannot be missed.
    const uint32_t rootMask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &rootMask);
    // Each lookup waits for its reply, and the server handles a client's requests in order, so the
    // event mask on the root is in force before the fork.
    const xcb_atom_t pidAtom = atom(connection, "_NET_WM_PID");
    const xcb_atom_t nameAtom = atom(connection, "_NET_WM_NAME");
    const xcb_atom_t protocolsAtom = atom(connection, "WM_PROTOCOLS");
    const xcb_atom_t deleteAtom = atom(connection, "WM_DELETE_WINDOW");
    xcb_flush(connection);

    child = fork();
    if (child < 0)
        fail("fork failed");
    if (child == 0) {
        execvp(argv[3], argv + 3);
        std::fprintf(stderr, "windowcheck: cannot start %s: %s\n", argv[3], std::strerror(errno));
        // _exit skips the exit handlers and stdio buffers copied from the parent. The parent sees
        // the failed start as a program that ended early.
        _exit(127);
    }
    // The descriptor becomes readable when the program ends, so one poll() can wait for X events
    // and for the exit together.
    const int childFd = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
    if (childFd < 0)
        fail("pidfd_open failed");

    // The program's top-level window, mapped, with the title.
    std::vector<xcb_window_t> mapped;
    xcb_window_t window = 0;
    std::string lastTitle;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStepMs);
    while (window == 0) {
        // Waiting for a property reply can also read events into xcb's own queue, where poll() on
        // the socket would not see them. The queue is therefore emptied before each poll.
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            xcb_window_t candidate = 0;
            // The top bit marks an event sent by another client: 147 (0x93) becomes 19, a map
            // notification. Errors have type 0 and match neither branch.
            const int type = event->response_type & 0x7f;
            if (type == XCB_MAP_NOTIFY) {
                const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
                const std::string pid = property(connection, map->window, pidAtom);
                // Override-redirect windows, such as menus and tooltips, bypass a window manager
                // and are skipped. The id must be that of the started process itself, so a window
                // opened by one of its children does not count.
                if (!map->override_redirect && pid.size() == 4
                    && *reinterpret_cast<const uint32_t*>(pid.data()) == static_cast<uint32_t>(child)) {
                    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
                    // Selected before the title is read below: a title set earlier is found by
                    // that read, and one set later arrives as a property event.
                    xcb_change_window_attributes(connection, map->window, XCB_CW_EVENT_MASK, &mask);
                    mapped.push_back(map->window);
                    candidate = map->window;
                }
            } else if (type == XCB_PROPERTY_NOTIFY) {
                const auto* change = reinterpret_cast<xcb_property_notify_event_t*>(event);
                for (xcb_window_t known : mapped)
                    if (known == change->window)
                        candidate = known;
            }
            std::free(event);
            if (candidate != 0) {
                // Runs for a newly mapped window and after any property change on a known one, so
                // a title that is filled in late is still found. The last title read also serves
                // the failure message.
                lastTitle = property(connection, candidate, nameAtom);
                if (lastTitle.find(title) != std::string::npos)
                    window = candidate;
            }
        }
        const int left = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count());
        if (left <= 0)
            fail(mapped.empty() ? "no window of the program was mapped within a minute"
                                : "the program's window is titled \"" + lastTitle + "\", not \"" + title + "\"");
        pollfd fds[2] = {{xcb_get_file_descriptor(connection), POLLIN, 0}, {childFd, POLLIN, 0}};
        // Skipped once the window is found. A timeout or an interrupted poll simply goes round
        // again, and the time left, recomputed from the fixed deadline, ends the loop.
        if (window == 0 && poll(fds, 2, left) > 0 && fds[1].revents != 0) {
            int status = 0;
            waitpid(child, &status, 0);
            child = 0;
            // This is the raw wait status, not the exit code: an exit with 3 is reported as 768 (3
            // * 256).
            fail("the program ended before it showed its window (status " + std::to_string(status) + ")");
        }
        if (xcb_connection_has_error(connection))
            fail("lost the X display");
    }

    // Closed as the user closes it: the program must end, and end well.
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = protocolsAtom;
    message.data.data32[0] = deleteAtom;
    message.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the server delivers the message to the client that created the
    // window, which is the program under test.
    xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
    pollfd fd{childFd, POLLIN, 0};
    // Zero is a timeout and a negative value an error. The child is not reaped yet, so fail()
    // still kills it.
    if (poll(&fd, 1, kStepMs) <= 0)
        fail("the program did not end within a minute of its window being closed");
    int status = 0;
    waitpid(child, &status, 0);
    child = 0;
    // Death by a signal fails the first test, so a crash while closing is not taken for a normal
    // end.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        fail("the program ended with status " + std::to_string(status) + " when its window was closed");
    std::printf("windowcheck: \"%s\" mapped and closed; the program ended with status 0\n", lastTitle.c_str());
    xcb_disconnect(connection);
    return 0;
}
