// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/terminal/terminal_input.hpp"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <string_view>

#include "platform/terminal/terminal_signals.hpp"

namespace platform {

namespace {

// An Esc that starts no sequence within this time is the Esc key.
constexpr auto EscDelay = std::chrono::milliseconds(25);

// How often a program in the background looks whether it has been brought
// forward: soon enough that the screen is back as the shell gives way.
constexpr int AwayLookMs = 50;

using terminal_signals::Away;
using terminal_signals::dieBy;
using terminal_signals::TtyIn;
using terminal_signals::WakePipe;

}  // namespace

// Input typed while the size notice hides the screen is read and dropped
// (keep false): those keys were typed blind.
void TerminalInput::read(bool keep) {
  char buffer[256];
  ssize_t n = ::read(TtyIn, buffer, sizeof buffer);
  if (n > 0) {
    if (!keep) return;
    Decoder.feed(std::string_view(buffer, static_cast<std::size_t>(n)));
    LastInput = Clock::now();
    return;
  }
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
  // Sent to the background between the look and the read: the read fails
  // (SIGTTIN is ignored) instead of stopping the process, and the keys stay
  // for whoever has the terminal now.
  if (n < 0 && errno == EIO && !terminal_signals::inForeground()) {
    Away = 1;
    return;
  }
  // End of input: the terminal has gone. Waiting for keys that cannot come
  // would spin for ever, so the program ends as on a hang-up.
  dieBy(SIGHUP);
}

std::string TerminalInput::next(int timeoutMs, const Hooks& hooks) {
  const Clock::time_point deadline =
      Clock::now() + std::chrono::milliseconds(std::max(0, timeoutMs));
  bool polled = false;
  for (;;) {
    hooks.HandleEvents();
    const Clock::time_point now = Clock::now();
    const bool shown = hooks.Shown();
    // Away, the terminal is not read: in the background a read would stop
    // the process, and restarted after SIGCONT it would wait for a key
    // before the screen came back, and take that key. Keys read before
    // wait until the terminal is ours again, as they wait for the notice.
    const bool ours = !Away;
    if (shown && ours) {
      const bool quiet = Decoder.waiting() && now - LastInput >= EscDelay;
      std::string key = Decoder.next(quiet);
      if (!key.empty()) return key;
    }
    if (polled && timeoutMs >= 0 && now >= deadline) return "";

    int waitMs = -1;
    if (timeoutMs >= 0)
      waitMs = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(
                                    std::max(deadline - now, Clock::duration::zero()))
                                    .count());
    if (shown && ours && Decoder.waiting()) {
      auto escLeft = std::chrono::ceil<std::chrono::milliseconds>(
          std::max(LastInput + EscDelay - now, Clock::duration::zero()));
      waitMs = waitMs < 0 ? static_cast<int>(escLeft.count())
                          : std::min(waitMs, static_cast<int>(escLeft.count()));
    }
    // A negative descriptor is left out by poll; SIGCONT, which takes the
    // terminal again, ends the wait in any case.
    if (!ours) waitMs = waitMs < 0 ? AwayLookMs : std::min(waitMs, AwayLookMs);
    struct pollfd fds[2] = {{ours ? TtyIn : -1, POLLIN, 0}, {WakePipe[0], POLLIN, 0}};
    int ready = ::poll(fds, WakePipe[0] >= 0 ? 2 : 1, waitMs);
    polled = true;
    if (ready < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error("cannot wait for the keyboard");
    }
    if (fds[0].revents & POLLIN) {
      read(shown);
    } else if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
      dieBy(SIGHUP);
    }
  }
}

void TerminalInput::wait(double seconds, const Hooks& hooks) {
  const Clock::time_point deadline =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(
                         std::chrono::duration<double>(std::max(0.0, seconds)));
  for (;;) {
    hooks.HandleEvents();
    const Clock::time_point now = Clock::now();
    if (now >= deadline) return;
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
    int waitMs = static_cast<int>(left.count());
    if (Away) waitMs = std::min(waitMs, AwayLookMs);
    // Keys typed meanwhile stay in the terminal's buffer for the next key wait.
    struct pollfd fd = {WakePipe[0], POLLIN, 0};
    ::poll(&fd, WakePipe[0] >= 0 ? 1 : 0, waitMs);
  }
}

}  // namespace platform
