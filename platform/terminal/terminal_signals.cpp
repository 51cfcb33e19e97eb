// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/terminal/terminal_signals.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

namespace platform::terminal_signals {

volatile sig_atomic_t Active = 0;
volatile sig_atomic_t Restored = 0;
volatile sig_atomic_t Drawing = 0;
volatile sig_atomic_t ResizePending = 0;
volatile sig_atomic_t RedrawPending = 0;
volatile sig_atomic_t Away = 0;

int TtyIn = 0, TtyOut = 1;
int WakePipe[2] = {-1, -1};
struct termios Original;
struct termios Program;

namespace {

volatile sig_atomic_t PendingSignal = 0;    // a termination that waits for the drawing to end
volatile sig_atomic_t PendingStop = 0;      // a SIGTSTP that waits for the drawing to end
volatile sig_atomic_t PendingTakeBack = 0;  // a SIGCONT that waits for the drawing to end

// Both rendered through tputs beforehand, padding included, so that the
// handlers only write bytes.
char RestoreSequence[256];  // attributes off, cursor on, alternate screen left
std::size_t RestoreLength = 0;
char SetupSequence[256];  // alternate screen entered, cursor off
std::size_t SetupLength = 0;

constexpr int TerminationSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int CrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS, SIGTRAP};
constexpr int OtherSignals[] = {SIGTSTP, SIGCONT, SIGWINCH, SIGTTIN};

struct sigaction Previous[NSIG];
std::terminate_handler PreviousTerminate = nullptr;
alignas(16) char AlternateStack[64 * 1024];

void wake() {
  int saved = errno;
  if (WakePipe[1] >= 0) {
    [[maybe_unused]] ssize_t n = ::write(WakePipe[1], "!", 1);  // a full pipe wakes anyway
  }
  errno = saved;
}

}  // namespace

void writeAll(int fd, const char* data, std::size_t length) {
  while (length > 0) {
    ssize_t n = ::write(fd, data, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the terminal is gone: nothing more to do
    data += n;
    length -= static_cast<std::size_t>(n);
  }
}

void restoreNow() {
  if (!Active || Restored) return;
  Restored = 1;
  // Handed back already, or the shell's: and setting it from the
  // background would stop the process (SIGTTOU).
  if (Away) return;
  writeAll(TtyOut, RestoreSequence, RestoreLength);
  ::tcsetattr(TtyIn, TCSADRAIN, &Original);
}

void dieBy(int sig) {
  restoreNow();
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  ::sigaction(sig, &action, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(sig);
  ::_exit(128 + sig);  // a signal whose default is to be ignored
}

// In the foreground the terminal is set up and drawn whole again, whether
// this process handed it back for Ctrl+Z or was stopped by a signal it
// cannot catch (SIGSTOP), after which the shell set the terminal its own
// way.
void takeBack() {
  if (!Active || Restored) return;
  // Only the foreground job may set the terminal; a job that goes on in the
  // background (bg, kill -CONT) keeps away from it until it is brought
  // forward (fg).
  if (!inForeground()) {
    Away = 1;
    return;
  }
  if (Drawing) {
    PendingTakeBack = 1;
    wake();
    return;
  }
  Away = 0;
  ::tcsetattr(TtyIn, TCSADRAIN, &Program);
  writeAll(TtyOut, SetupSequence, SetupLength);
  RedrawPending = 1;
  ResizePending = 1;  // the size may have changed meanwhile
  wake();
}

namespace {

// Async-signal-safe: stop as SIGTSTP would, with the terminal handed back,
// and take it again on continuing.
void stopNow() {
  int saved = errno;
  if (Active && !Restored && !Away) {
    writeAll(TtyOut, RestoreSequence, RestoreLength);
    ::tcsetattr(TtyIn, TCSADRAIN, &Original);
    Away = 1;
  }
  struct sigaction action {
  }, ours{};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGTSTP, &action, &ours);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  ::raise(SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);  // stops here until SIGCONT
  ::sigaction(SIGTSTP, &ours, nullptr);
  // Here after SIGCONT, or at once: the kernel discards the stop of an
  // orphaned process group (a program started as a terminal's first
  // process), and then no SIGCONT ever comes to take the terminal back.
  takeBack();
  errno = saved;
}

void onTermination(int sig) {
  if (Drawing) {
    PendingSignal = sig;
    wake();
    return;
  }
  dieBy(sig);
}

void onCrash(int sig) {
  dieBy(sig);
}

void onStop(int) {
  if (Drawing) {
    PendingStop = 1;
    wake();
    return;
  }
  stopNow();
}

void onContinue(int) {
  int saved = errno;
  takeBack();
  errno = saved;
}

void onResize(int) {
  ResizePending = 1;
  wake();
}

void install(int sig, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  for (int s : TerminationSignals) sigaddset(&action.sa_mask, s);
  for (int s : OtherSignals) sigaddset(&action.sa_mask, s);
  ::sigaction(sig, &action, nullptr);
}

void onTerminate() {
  restoreNow();
  std::fputs("terminate called", stderr);
  if (std::exception_ptr current = std::current_exception()) {
    try {
      std::rethrow_exception(current);
    } catch (const std::exception& e) {
      std::fprintf(stderr, " after an exception: %s", e.what());
    } catch (...) {
      std::fputs(" after an exception", stderr);
    }
  }
  std::fputs("\n", stderr);
  std::abort();
}

void restoreAtExit() {
  restoreNow();
}

void keep(char* buffer, std::size_t& length, std::size_t room, const std::string& text) {
  length = std::min(text.size(), room);
  std::memcpy(buffer, text.data(), length);
}

}  // namespace

// Signals that came while ncurses was writing.
void afterDrawing() {
  Drawing = 0;
  if (PendingSignal) dieBy(PendingSignal);
  if (PendingStop) {
    PendingStop = 0;
    stopNow();
  }
  if (PendingTakeBack) {
    PendingTakeBack = 0;
    takeBack();
  }
}

bool inForeground() {
  return ::tcgetpgrp(TtyIn) == ::getpgrp();
}

void rememberDispositions() {
  for (int sig = 1; sig < NSIG; ++sig) ::sigaction(sig, nullptr, &Previous[sig]);
}

void keepSequences(const std::string& restore, const std::string& setup) {
  keep(RestoreSequence, RestoreLength, sizeof RestoreSequence, restore);
  keep(SetupSequence, SetupLength, sizeof SetupSequence, setup);
}

void arm() {
  if (::pipe(WakePipe) == 0) {
    for (int fd : WakePipe) {
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
      ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
  }
  Restored = 0;
  PendingSignal = 0;
  PendingStop = 0;
  PendingTakeBack = 0;
  Away = 0;
  Active = 1;

  stack_t stack{};
  stack.ss_sp = AlternateStack;
  stack.ss_size = sizeof AlternateStack;
  ::sigaltstack(&stack, nullptr);
  for (int sig : TerminationSignals) install(sig, onTermination, 0);
  for (int sig : CrashSignals) install(sig, onCrash, SA_ONSTACK);
  install(SIGTSTP, onStop, SA_RESTART);
  install(SIGCONT, onContinue, SA_RESTART);
  install(SIGWINCH, onResize, SA_RESTART);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGTTIN, &ignore, nullptr);
  PreviousTerminate = std::set_terminate(onTerminate);
  static bool atExitInstalled = false;
  if (!atExitInstalled) atExitInstalled = std::atexit(restoreAtExit) == 0;
}

void disarm() {
  for (int sig : TerminationSignals) ::sigaction(sig, &Previous[sig], nullptr);
  for (int sig : CrashSignals) ::sigaction(sig, &Previous[sig], nullptr);
  for (int sig : OtherSignals) ::sigaction(sig, &Previous[sig], nullptr);
  std::set_terminate(PreviousTerminate);
  Active = 0;
}

void drainWakePipe() {
  if (WakePipe[0] < 0) return;
  char drain[64];
  while (::read(WakePipe[0], drain, sizeof drain) > 0) {
  }
}

void closeWakePipe() {
  for (int& fd : WakePipe) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
}

}  // namespace platform::terminal_signals
