// Starts a program and reports, from the X server's side, when its first top-level window
// is mapped and when something is first drawn into it: the time from the fork to the
// MapNotify and to the first damage inside the window's rectangle (the X server reports
// every drawing to the screen), the CPU the process used while it then sat idle, and its
// peak resident memory. Prints one line of key=value pairs.
// Usage: window_watch [--then COMMAND] SETTLE_SECONDS IDLE_SECONDS PROGRAM [ARGS...]
// (DISPLAY must be set.) COMMAND, when given, runs through /bin/sh once the window is
// shown (a player's part: answering a box, a click), and the settling starts when it has
// ended. The idle CPU is measured over IDLE_SECONDS, starting SETTLE_SECONDS after that
// (for the game: once its title animation has ended).
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

// User plus system CPU time of a live process, in clock ticks.
long CpuTicks(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string content((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  auto close = content.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream rest(content.substr(close + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 14) utime = std::stol(field);
    if (i == 15) stime = std::stol(field);
  }
  return utime + stime;
}

}  // namespace

int main(int argc, char** argv) {
  const char* then = nullptr;
  if (argc > 2 && std::string(argv[1]) == "--then") {
    then = argv[2];
    argv += 2;
    argc -= 2;
  }
  if (argc < 4) {
    std::fprintf(stderr, "usage: window_watch [--then COMMAND] SETTLE_SECONDS IDLE_SECONDS PROGRAM [ARGS...]\n");
    return 2;
  }
  const double settleSeconds = std::atof(argv[1]);
  const double idleSeconds = std::atof(argv[2]);
  xcb_connection_t* conn = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(conn)) {
    std::fprintf(stderr, "window_watch: cannot connect to the X server\n");
    return 1;
  }
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(conn)).data;
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(conn, screen->root, XCB_CW_EVENT_MASK, &mask);
  // Damage of the root window covers whatever is drawn anywhere on the screen.
  const xcb_query_extension_reply_t* damage = xcb_get_extension_data(conn, &xcb_damage_id);
  if (!damage || !damage->present) {
    std::fprintf(stderr, "window_watch: the X server has no DAMAGE extension\n");
    return 1;
  }
  std::free(xcb_damage_query_version_reply(conn, xcb_damage_query_version(conn, 1, 1), nullptr));
  const xcb_damage_damage_t screenDamage = xcb_generate_id(conn);
  xcb_damage_create(conn, screenDamage, screen->root, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
  xcb_flush(conn);

  const auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    execvp(argv[3], argv + 3);
    _exit(127);
  }

  // Waits at most 30 s for both: a program that never shows or paints a window gets -1.
  double shownMs = -1, paintedMs = -1;
  xcb_window_t window = XCB_NONE;
  int left = 0, top = 0, right = 0, bottom = 0;  // the window on the screen
  const auto deadline = start + std::chrono::seconds(30);
  while (paintedMs < 0 && std::chrono::steady_clock::now() < deadline) {
    xcb_generic_event_t* ev = xcb_poll_for_event(conn);
    if (!ev) {
      if (xcb_connection_has_error(conn)) break;
      pollfd ready{xcb_get_file_descriptor(conn), POLLIN, 0};
      ::poll(&ready, 1, 100);
      continue;
    }
    const uint8_t type = ev->response_type & 0x7F;
    const double now = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (type == XCB_MAP_NOTIFY && window == XCB_NONE) {
      auto* map = reinterpret_cast<xcb_map_notify_event_t*>(ev);
      if (!map->override_redirect) {
        shownMs = now;
        window = map->window;
        if (xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(conn, xcb_get_geometry(conn, window), nullptr)) {
          left = g->x, top = g->y, right = g->x + g->width, bottom = g->y + g->height;
          std::free(g);
        }
      }
    } else if (type == damage->first_event + XCB_DAMAGE_NOTIFY && window != XCB_NONE) {
      // The damaged area is given on the root window, that is on the screen.
      const xcb_rectangle_t& a = reinterpret_cast<xcb_damage_notify_event_t*>(ev)->area;
      if (a.x < right && a.x + a.width > left && a.y < bottom && a.y + a.height > top) paintedMs = now;
    }
    std::free(ev);
  }
  xcb_damage_destroy(conn, screenDamage);
  xcb_flush(conn);

  if (then && shownMs >= 0 && std::system(then) != 0) {
    std::fprintf(stderr, "window_watch: %s failed\n", then);
    shownMs = -1;
  }

  // Let start-up finish, then measure what the idle window costs.
  std::this_thread::sleep_for(std::chrono::duration<double>(settleSeconds));
  const long before = CpuTicks(pid);
  std::this_thread::sleep_for(std::chrono::duration<double>(idleSeconds));
  const long after = CpuTicks(pid);

  kill(pid, SIGTERM);
  int status = 0;
  rusage usage {};
  wait4(pid, &status, 0, &usage);
  xcb_disconnect(conn);

  const double idleCpuMs = (after - before) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
  std::printf("shown_ms=%.1f painted_ms=%.1f idle_cpu_ms=%.1f peak_rss_kb=%ld\n", shownMs, paintedMs, idleCpuMs,
              usage.ru_maxrss);
  return shownMs < 0 ? 1 : 0;
}
