// Runs two commands in turn, each in a fresh process, and compares them pair by
// pair, so that whatever else the machine does at the time slows both alike.
//
//   paired --measure wall|rss|stdout|map|idle [--pairs N] [--warmup K]
//          [--name-a NAME] [--name-b NAME] [--stdin-a FILE] [--stdin-b FILE]
//          [--field KEY] [--after-map MS] [--title TEXT]
//          -- COMMAND_A ARGS... -- COMMAND_B ARGS...
//
// Pair i runs A then B when i is even and B then A when it is odd, so a drift in
// the machine's speed cancels; K warm-up pairs (default 3) are run first and
// dropped, then N pairs (default 20) are kept. What is measured:
//
//   wall    milliseconds from fork to the child's exit (the Qt programs quit right
//           after their first paint when KESTRELON_QUIT_AFTER_SHOW=1)
//   rss     the child's peak resident set, MiB (wait4's ru_maxrss, which takes in
//           the children it waited for); with --after-map MS the child is ended
//           MS milliseconds after its window mapped, for programs that never quit
//   stdout  the number the command prints as the last line of its standard output
//           (with --field KEY: the value of KEY=NUMBER in that line)
//   map     milliseconds from fork to the first MapNotify of a top-level window of
//           the child on $DISPLAY (no window manager, as under Xvfb); the child is
//           then asked to close that window as a user would (WM_DELETE_WINDOW),
//           so that it cleans up after itself, then sent SIGTERM and SIGKILL if
//           it lingers. With --title TEXT the map counts once the mapped window
//           has TEXT in its title (for programs that show their window first and
//           then open the file, naming it in the title)
//   idle    the child's resident set, MiB (VmRSS), MS milliseconds after its
//           window mapped (--after-map, default 2000), then it is ended
//
// The children's output goes to /dev/null (for stdout, to a pipe read here); their
// standard input is /dev/null unless --stdin-a or --stdin-b names a file. Prints,
// for each command, the min and median, then the min and median of the per-pair
// ratios A/B and differences A-B, and last one line "result key=value ..." for
// scripts. Exits 1, saying why, when a command cannot start, exits non-zero or,
// for map, ends before it shows a window; 2 for bad arguments.

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#ifdef KESTRELON_PAIRED_XCB
#include <xcb/xcb.h>
#endif

namespace {

using Clock = std::chrono::steady_clock;

struct Command {
    std::string name;
    std::vector<char*> argv;  // ends with nullptr
    std::string stdinFile;
};

enum class Measure { Wall, Rss, Stdout, Map, Idle };

struct Options {
    Measure measure = Measure::Wall;
    int pairs = 20;
    int warmup = 3;
    int afterMapMs = -1;  // < 0: the run ends when the child exits
    std::string field;
    std::string title;
    Command a;
    Command b;
};

[[noreturn]] void fail(const std::string& message)
{
    std::fprintf(stderr, "paired: %s\n", message.c_str());
    std::exit(1);
}

[[noreturn]] void usage(const std::string& message)
{
    std::fprintf(stderr,
                 "paired: %s\nusage: paired --measure wall|rss|stdout|map|idle [--pairs N] [--warmup K]\n"
                 "              [--name-a NAME] [--name-b NAME] [--stdin-a FILE] [--stdin-b FILE]\n"
                 "              [--field KEY] [--after-map MS] [--title TEXT]\n"
                 "              -- COMMAND_A ARGS... -- COMMAND_B ARGS...\n",
                 message.c_str());
    std::exit(2);
}

int number(const char* text, const char* option)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (*end != '\0' || value < 0 || value > 100000)
        usage(std::string("bad number for ") + option + ": " + text);
    return static_cast<int>(value);
}

Options parse(int argc, char** argv)
{
    Options options;
    int i = 1;
    for (; i < argc && std::string_view(argv[i]) != "--"; ++i) {
        const std::string_view option = argv[i];
        if (i + 1 >= argc)
            usage("missing value for " + std::string(option));
        const char* value = argv[++i];
        if (option == "--measure") {
            const std::string_view m = value;
            if (m == "wall")
                options.measure = Measure::Wall;
            else if (m == "rss")
                options.measure = Measure::Rss;
            else if (m == "stdout")
                options.measure = Measure::Stdout;
            else if (m == "map")
                options.measure = Measure::Map;
            else if (m == "idle")
                options.measure = Measure::Idle;
            else
                usage("unknown measure: " + std::string(m));
        } else if (option == "--pairs") {
            options.pairs = number(value, "--pairs");
        } else if (option == "--warmup") {
            options.warmup = number(value, "--warmup");
        } else if (option == "--name-a") {
            options.a.name = value;
        } else if (option == "--name-b") {
            options.b.name = value;
        } else if (option == "--stdin-a") {
            options.a.stdinFile = value;
        } else if (option == "--stdin-b") {
            options.b.stdinFile = value;
        } else if (option == "--after-map") {
            options.afterMapMs = number(value, "--after-map");
        } else if (option == "--title") {
            options.title = value;
        } else if (option == "--field") {
            options.field = value;
        } else {
            usage("unknown option: " + std::string(option));
        }
    }
    // The two commands, each after its own "--".
    Command* command = &options.a;
    for (++i; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--" && command == &options.a)
            command = &options.b;
        else
            command->argv.push_back(argv[i]);
    }
    if (options.a.argv.empty() || options.b.argv.empty())
        usage("two commands needed, each after --");
    if (options.pairs < 1)
        usage("--pairs must be at least 1");
    if (options.measure == Measure::Idle && options.afterMapMs < 0)
        options.afterMapMs = 2000;
    if (options.afterMapMs >= 0 && options.measure != Measure::Rss && options.measure != Measure::Idle)
        usage("--after-map goes with --measure rss or idle");
    if (!options.title.empty() && options.measure != Measure::Map && options.afterMapMs < 0)
        usage("--title goes with --measure map or idle, or rss with --after-map");
    for (Command* c : {&options.a, &options.b}) {
        if (c->name.empty())
            c->name = std::string_view(c->argv[0]).substr(std::string_view(c->argv[0]).rfind('/') + 1);
        c->argv.push_back(nullptr);
    }
    return options;
}

#ifdef KESTRELON_PAIRED_XCB
// Watches the root window of $DISPLAY for windows being mapped. Selected before
// the child is forked, so its first map cannot be missed.
class MapWaiter {
public:
    MapWaiter()
    {
        m_connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_connection))
            fail("cannot connect to the X display $DISPLAY");
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        if (xcb_generic_error_t* error = xcb_request_check(
                m_connection, xcb_change_window_attributes_checked(m_connection, m_root, XCB_CW_EVENT_MASK, &mask))) {
            std::free(error);
            fail("cannot watch the root window (is a window manager running?)");
        }
        m_pidAtom = atom("_NET_WM_PID");
        m_protocolsAtom = atom("WM_PROTOCOLS");
        m_deleteAtom = atom("WM_DELETE_WINDOW");
        m_netNameAtom = atom("_NET_WM_NAME");
    }
    ~MapWaiter() { xcb_disconnect(m_connection); }
    MapWaiter(const MapWaiter&) = delete;
    MapWaiter& operator=(const MapWaiter&) = delete;

    // Drops the events of earlier children.
    void drain()
    {
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection))
            std::free(event);
    }

    // Waits for the first top-level window of child to be mapped (and to have
    // title in its title, when title is not empty); false when the child exits
    // first (childFd, a pidfd, becomes readable).
    bool wait(pid_t child, int childFd, const std::string& title)
    {
        m_window = 0;
        std::vector<xcb_window_t> untitled;  // mapped, watched for their title to change
        for (;;) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
                xcb_window_t candidate = 0;
                const int type = event->response_type & 0x7f;
                if (type == XCB_MAP_NOTIFY) {
                    const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
                    if (!map->override_redirect && belongsTo(map->window, child)) {
                        candidate = map->window;
                        if (!title.empty()) {  // watch before reading, so no change is missed
                            const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
                            xcb_change_window_attributes(m_connection, candidate, XCB_CW_EVENT_MASK, &mask);
                            untitled.push_back(candidate);
                        }
                    }
                } else if (type == XCB_PROPERTY_NOTIFY) {
                    const auto* change = reinterpret_cast<xcb_property_notify_event_t*>(event);
                    if ((change->atom == XCB_ATOM_WM_NAME || change->atom == m_netNameAtom)
                        && std::find(untitled.begin(), untitled.end(), change->window) != untitled.end())
                        candidate = change->window;
                }
                std::free(event);
                if (candidate != 0 && (title.empty() || titleOf(candidate).find(title) != std::string::npos)) {
                    m_window = candidate;
                    return true;
                }
            }
            if (xcb_connection_has_error(m_connection))
                fail("lost the X display");
            pollfd fds[2] = {{xcb_get_file_descriptor(m_connection), POLLIN, 0}, {childFd, POLLIN, 0}};
            if (poll(fds, 2, -1) < 0 && errno != EINTR)
                fail(std::string("poll: ") + std::strerror(errno));
            if (fds[1].revents != 0 && !(fds[0].revents & POLLIN))
                return false;
        }
    }

    // Asks the window last mapped to close, as the window manager does when the user
    // closes it.
    void close()
    {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = m_window;
        message.type = m_protocolsAtom;
        message.data.data32[0] = m_deleteAtom;
        message.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(m_connection, 0, m_window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
        xcb_flush(m_connection);
    }

private:
    xcb_atom_t atom(std::string_view name)
    {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, static_cast<uint16_t>(name.size()), name.data()), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return atom;
    }

    // The window's title, as the toolkit set it (_NET_WM_NAME, else WM_NAME).
    std::string titleOf(xcb_window_t window)
    {
        std::string text;
        for (const xcb_atom_t property : {m_netNameAtom, xcb_atom_t{XCB_ATOM_WM_NAME}}) {
            xcb_get_property_reply_t* reply = xcb_get_property_reply(
                m_connection, xcb_get_property(m_connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
                nullptr);
            if (reply)
                text.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                            static_cast<std::size_t>(xcb_get_property_value_length(reply)));
            std::free(reply);
            if (!text.empty())
                break;
        }
        return text;
    }

    // A window that names no process is taken as the child's: the display is the
    // benchmark's own.
    bool belongsTo(xcb_window_t window, pid_t child)
    {
        if (m_pidAtom == XCB_ATOM_NONE)
            return true;
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, window, m_pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        bool ours = true;
        if (reply && xcb_get_property_value_length(reply) == 4)
            ours = *static_cast<const uint32_t*>(xcb_get_property_value(reply)) == static_cast<uint32_t>(child);
        std::free(reply);
        return ours;
    }

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
    xcb_atom_t m_pidAtom = XCB_ATOM_NONE;
    xcb_atom_t m_protocolsAtom = XCB_ATOM_NONE;
    xcb_atom_t m_deleteAtom = XCB_ATOM_NONE;
    xcb_atom_t m_netNameAtom = XCB_ATOM_NONE;
    xcb_window_t m_window = 0;
};
#else
class MapWaiter {
public:
    MapWaiter() { fail("waiting for a window needs libxcb, which this build did not find (Debian: libxcb1-dev)"); }
    void drain() {}
    bool wait(pid_t, int, const std::string&) { return false; }
    void close() {}
};
#endif

std::string describe(int status)
{
    if (WIFEXITED(status))
        return "exited with status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return std::string("was killed by signal ") + strsignal(WTERMSIG(status));
    return "stopped";
}

// VmRSS of a running process, MiB.
double residentMiB(pid_t pid)
{
    FILE* status = std::fopen(("/proc/" + std::to_string(pid) + "/status").c_str(), "r");
    if (!status)
        fail("cannot read the memory of process " + std::to_string(pid));
    char line[256];
    double kib = -1;
    while (kib < 0 && std::fgets(line, sizeof line, status))
        if (std::strncmp(line, "VmRSS:", 6) == 0)
            kib = std::strtod(line + 6, nullptr);
    std::fclose(status);
    if (kib < 0)
        fail("no VmRSS for process " + std::to_string(pid));
    return kib / 1024.0;
}

// The last non-empty line of text, as a number: the whole line, or the value of
// field=NUMBER in it.
std::optional<double> lastNumber(const std::string& text, const std::string& field)
{
    std::string_view rest = text;
    while (!rest.empty() && (rest.back() == '\n' || rest.back() == '\r' || rest.back() == ' '))
        rest.remove_suffix(1);
    std::string line(rest.substr(rest.rfind('\n') + 1));
    if (!field.empty()) {
        const std::string key = field + "=";
        std::size_t at = line.find(key);
        while (at != std::string::npos && at != 0 && line[at - 1] != ' ')
            at = line.find(key, at + 1);
        if (at == std::string::npos)
            return std::nullopt;
        line = line.substr(at + key.size());
        line = line.substr(0, line.find(' '));
    }
    char* end = nullptr;
    const double value = std::strtod(line.c_str(), &end);
    if (line.empty() || *end != '\0')
        return std::nullopt;
    return value;
}

// One run of command in a fresh process: its measure.
double runOnce(const Options& options, const Command& command, MapWaiter* waiter)
{
    int execPipe[2];  // closed by a successful exec; carries errno when exec fails
    int outPipe[2] = {-1, -1};
    if (pipe2(execPipe, O_CLOEXEC) != 0 || (options.measure == Measure::Stdout && pipe(outPipe) != 0))
        fail(std::string("pipe: ") + std::strerror(errno));
    const int input = open(command.stdinFile.empty() ? "/dev/null" : command.stdinFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (input < 0)
        fail("cannot read " + command.stdinFile + ": " + std::strerror(errno));
    if (waiter)
        waiter->drain();

    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child < 0)
        fail(std::string("fork: ") + std::strerror(errno));
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        dup2(input, 0);
        dup2(outPipe[1] >= 0 ? outPipe[1] : null, 1);
        dup2(null, 2);
        if (outPipe[0] >= 0)
            close(outPipe[0]);
        execvp(command.argv[0], command.argv.data());
        const int error = errno;
        (void)!write(execPipe[1], &error, sizeof error);
        _exit(127);
    }
    close(input);
    close(execPipe[1]);
    int execError = 0;
    const bool execFailed = read(execPipe[0], &execError, sizeof execError) == sizeof execError;
    close(execPipe[0]);
    if (execFailed) {
        waitpid(child, nullptr, 0);
        fail("cannot start " + std::string(command.argv[0]) + ": " + std::strerror(execError));
    }

    std::string output;
    double mapMs = 0;
    double idleMiB = 0;
    bool killed = false;
    if (outPipe[0] >= 0) {
        close(outPipe[1]);
        char buffer[4096];
        for (ssize_t n; (n = read(outPipe[0], buffer, sizeof buffer)) != 0;) {
            if (n > 0)
                output.append(buffer, static_cast<std::size_t>(n));
            else if (errno != EINTR)
                fail(std::string("read: ") + std::strerror(errno));
        }
        close(outPipe[0]);
    } else if (waiter) {  // map, idle, or rss --after-map
        const int childFd = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
        if (childFd < 0)
            fail(std::string("pidfd_open: ") + std::strerror(errno));
        const bool mapped = waiter->wait(child, childFd, options.title);
        mapMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (!mapped) {
            int status = 0;
            waitpid(child, &status, 0);
            fail(command.name + " " + describe(status) + " before it showed a window"
                 + (options.title.empty() ? "" : " titled \"" + options.title + "\""));
        }
        pollfd fd{childFd, POLLIN, 0};
        if (options.afterMapMs > 0 && poll(&fd, 1, options.afterMapMs) != 0)
            fail(command.name + " ended within " + std::to_string(options.afterMapMs) + " ms of showing its window");
        if (options.measure == Measure::Idle)
            idleMiB = residentMiB(child);
        waiter->close();
        if (poll(&fd, 1, 5000) == 0) {
            kill(child, SIGTERM);
            if (poll(&fd, 1, 2000) == 0)
                kill(child, SIGKILL);
        }
        close(childFd);
        killed = true;
    }

    int status = 0;
    rusage usage{};
    while (wait4(child, &status, 0, &usage) < 0)
        if (errno != EINTR)
            fail(std::string("wait4: ") + std::strerror(errno));
    const double wallMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (!killed && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
        fail(command.name + " " + describe(status) + " (run it by hand to see why)");

    switch (options.measure) {
    case Measure::Wall:
        return wallMs;
    case Measure::Rss:
        return static_cast<double>(usage.ru_maxrss) / 1024.0;
    case Measure::Map:
        return mapMs;
    case Measure::Idle:
        return idleMiB;
    case Measure::Stdout:
        if (const std::optional<double> value = lastNumber(output, options.field))
            return *value;
        fail(command.name + " printed no number "
             + (options.field.empty() ? "as its last line" : "for " + options.field));
    }
    return 0;
}

double minimum(const std::vector<double>& values)
{
    return *std::min_element(values.begin(), values.end());
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv)
{
    const Options options = parse(argc, argv);
    std::optional<MapWaiter> waiter;
    if (options.measure == Measure::Map || options.afterMapMs >= 0)
        waiter.emplace();

    std::vector<double> a, b, ratios, differences;
    for (int pair = -options.warmup; pair < options.pairs; ++pair) {
        double valueA = 0, valueB = 0;
        if (pair % 2 == 0) {
            valueA = runOnce(options, options.a, waiter ? &*waiter : nullptr);
            valueB = runOnce(options, options.b, waiter ? &*waiter : nullptr);
        } else {
            valueB = runOnce(options, options.b, waiter ? &*waiter : nullptr);
            valueA = runOnce(options, options.a, waiter ? &*waiter : nullptr);
        }
        if (pair < 0)
            continue;
        a.push_back(valueA);
        b.push_back(valueB);
        ratios.push_back(valueA / valueB);
        differences.push_back(valueA - valueB);
    }

    const char* names[] = {"wall", "rss", "stdout", "map", "idle"};
    const char* units[] = {"ms", "MiB", "", "ms", "MiB"};
    const char* measure = names[static_cast<int>(options.measure)];
    const char* unit = units[static_cast<int>(options.measure)];
    std::printf("%s, %d pairs after %d warm-up pairs\n", measure, options.pairs, options.warmup);
    std::printf("  A %-24s min %10.3f %-3s median %10.3f %s\n", options.a.name.c_str(), minimum(a), unit, median(a),
                unit);
    std::printf("  B %-24s min %10.3f %-3s median %10.3f %s\n", options.b.name.c_str(), minimum(b), unit, median(b),
                unit);
    std::printf("  A/B %22s min %10.3f %-3s median %10.3f\n", "", minimum(ratios), "", median(ratios));
    std::printf("  A-B %22s min %10.3f %-3s median %10.3f %s\n", "", minimum(differences), unit, median(differences),
                unit);
    std::printf("result measure=%s pairs=%d a_min=%.3f a_median=%.3f b_min=%.3f b_median=%.3f ratio_min=%.3f "
                "ratio_median=%.3f diff_min=%.3f diff_median=%.3f\n",
                measure, options.pairs, minimum(a), median(a), minimum(b), median(b), minimum(ratios), median(ratios),
                minimum(differences), median(differences));
    return 0;
}
