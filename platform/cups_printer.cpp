// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/cups_printer.hpp"

#include <cups/cups.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <time.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "common/numbered_error.hpp"

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// Gives up a wait for the spooler once the whole question has taken its
// time, however the spooler dribbles its answer.
int beforeDeadline(http_t*, void* deadline) {
  return Clock::now() < *static_cast<Clock::time_point*>(deadline) ? 1 : 0;
}

// The spooler's password prompt would read the terminal under the program's
// screen and wait there: a destination that wants a password is one the
// program cannot print to.
const char* noPassword(const char*, http_t*, const char*, const char*, void*) {
  return nullptr;
}

// One connection to the spooler of the user's settings (CUPS_SERVER,
// client.conf), for one question that must be answered by the deadline.
class Connection {
 public:
  explicit Connection(double seconds)
      : Deadline(Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                    std::chrono::duration<double>(seconds))) {
    cupsSetPasswordCB2(noPassword, nullptr);
    const int msec = static_cast<int>(seconds * 1000);
    Http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, msec,
                        nullptr);
    if (Http != nullptr) httpSetTimeout(Http, 0.25, beforeDeadline, &Deadline);
  }
  ~Connection() {
    if (Http != nullptr) httpClose(Http);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  http_t* http() const { return Http; }

 private:
  Clock::time_point Deadline;
  http_t* Http = nullptr;
};

struct DestFree {
  void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};
struct InfoFree {
  void operator()(cups_dinfo_t* info) const { cupsFreeDestInfo(info); }
};

// The default destination as lp chooses it; nullptr when there is none.
cups_dest_t* defaultDestination(http_t* http) {
  return cupsGetNamedDest(http, nullptr, nullptr);
}

bool isReady(const cups_dest_t& dest) {
  const char* state = cupsGetOption("printer-state", dest.num_options, dest.options);
  const char* accepting =
      cupsGetOption("printer-is-accepting-jobs", dest.num_options, dest.options);
  // IPP printer-state: 3 idle, 4 processing, 5 stopped.
  const bool working =
      state != nullptr && (std::strcmp(state, "3") == 0 || std::strcmp(state, "4") == 0);
  return working && accepting != nullptr && std::strcmp(accepting, "true") == 0;
}

bool succeeded(ipp_status_t status) {
  return status <= IPP_STATUS_OK_EVENTS_COMPLETE;
}

[[noreturn]] void disconnected() {
  common::raiseDeviceError(common::Err::OutOfPaper, std::string(PrinterDevice));
}

// A spooler that closes the connection while the report is written must not
// end the program with SIGPIPE: the signal is held while the job goes, and a
// SIGPIPE raised meanwhile is taken back before it is let through again.
class SigpipeHeld {
 public:
  SigpipeHeld() {
    sigemptyset(&Pipe);
    sigaddset(&Pipe, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    WasPending = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &Pipe, &Before);
  }
  ~SigpipeHeld() {
    if (!WasPending) {
      const timespec now{0, 0};
      while (sigtimedwait(&Pipe, nullptr, &now) == SIGPIPE) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &Before, nullptr);
  }
  SigpipeHeld(const SigpipeHeld&) = delete;
  SigpipeHeld& operator=(const SigpipeHeld&) = delete;

 private:
  sigset_t Pipe, Before;
  bool WasPending = false;
};

}  // namespace

CupsPrinter::CupsPrinter(std::string jobTitle, CupsTimeLimits limits)
    : JobTitle(std::move(jobTitle)), Limits(limits) {}

std::uint8_t CupsPrinter::status() {
  SigpipeHeld held;
  Connection spooler(Limits.StatusSeconds);
  if (spooler.http() == nullptr) return CupsNotReady;
  std::unique_ptr<cups_dest_t, DestFree> dest(defaultDestination(spooler.http()));
  return dest != nullptr && isReady(*dest) ? PrinterStatus::Ready : CupsNotReady;
}

void CupsPrinter::output(unsigned char c) {
  Report += static_cast<char>(c);
}

void CupsPrinter::discard() noexcept {
  Report.clear();
}

void CupsPrinter::finish() {
  const std::string text = reportText(Report);
  SigpipeHeld held;
  int jobId = 0;
  std::unique_ptr<cups_dest_t, DestFree> dest;
  {
    Connection spooler(Limits.SubmitSeconds);
    http_t* http = spooler.http();
    if (http == nullptr) disconnected();
    dest.reset(defaultDestination(http));
    if (dest == nullptr) disconnected();
    std::unique_ptr<cups_dinfo_t, InfoFree> info(cupsCopyDestInfo(http, dest.get()));
    if (info == nullptr) disconnected();
    // The destination's own options (the user's lpoptions for it) go with
    // the job, as lp sends them.
    if (!succeeded(cupsCreateDestJob(http, dest.get(), info.get(), &jobId, JobTitle.c_str(),
                                     dest->num_options, dest->options)) ||
        jobId <= 0) {
      disconnected();
    }
    if (cupsStartDestDocument(http, dest.get(), info.get(), jobId, JobTitle.c_str(),
                              CUPS_FORMAT_TEXT, 0, nullptr, 1) == HTTP_STATUS_CONTINUE &&
        cupsWriteRequestData(http, text.data(), text.size()) == HTTP_STATUS_CONTINUE &&
        succeeded(cupsFinishDestDocument(http, dest.get(), info.get()))) {
      Report.clear();
      return;
    }
  }
  // The job exists without its document, or with part of it: it must not
  // print. The connection it failed on is in no state for another request.
  Connection again(Limits.StatusSeconds);
  if (again.http() != nullptr) cupsCancelDestJob(again.http(), dest.get(), jobId);
  disconnected();
}

}  // namespace platform
