// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/printer/cups_printer.hpp"

// The CUPS header gives the library's types and the functions' types only:
// the functions themselves are looked up in the library once it is loaded.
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
#include "platform/shared_library.hpp"

namespace platform {

// Every function of the CUPS library that the printer calls.
#define SUITE_CUPS_FUNCTIONS(F) \
  F(cupsSetPasswordCB2)         \
  F(cupsServer)                 \
  F(ippPort)                    \
  F(cupsEncryption)             \
  F(httpConnect2)               \
  F(httpSetTimeout)             \
  F(httpClose)                  \
  F(cupsGetNamedDest)           \
  F(cupsFreeDests)              \
  F(cupsGetOption)              \
  F(cupsCopyDestInfo)           \
  F(cupsFreeDestInfo)           \
  F(cupsCreateDestJob)          \
  F(cupsStartDestDocument)      \
  F(cupsWriteRequestData)       \
  F(cupsFinishDestDocument)     \
  F(cupsCancelDestJob)

struct CupsFunctions {
#define SUITE_CUPS_POINTER(name) decltype(&::name) name = nullptr;
  SUITE_CUPS_FUNCTIONS(SUITE_CUPS_POINTER)
#undef SUITE_CUPS_POINTER
};

namespace {

// The library and every function in it, or nullptr when the loader cannot
// find the library or one of the functions (a libcups too old for them
// cannot print either). A library once loaded stays for the whole process:
// libcups keeps per-thread state whose destructors must find its code.
std::unique_ptr<const CupsFunctions> loadCups(const std::string& library) {
  void* handle = loadLibrary(library);
  if (handle == nullptr) return nullptr;
  auto cups = std::make_unique<CupsFunctions>();
#define SUITE_CUPS_LOOKUP(name)                                                      \
  cups->name = reinterpret_cast<decltype(cups->name)>(librarySymbol(handle, #name)); \
  if (cups->name == nullptr) return nullptr;
  SUITE_CUPS_FUNCTIONS(SUITE_CUPS_LOOKUP)
#undef SUITE_CUPS_LOOKUP
  return cups;
}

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
  Connection(const CupsFunctions& cups, double seconds)
      : Cups(cups),
        Deadline(Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                    std::chrono::duration<double>(seconds))) {
    Cups.cupsSetPasswordCB2(noPassword, nullptr);
    const int msec = static_cast<int>(seconds * 1000);
    Http = Cups.httpConnect2(Cups.cupsServer(), Cups.ippPort(), nullptr, AF_UNSPEC,
                             Cups.cupsEncryption(), 1, msec, nullptr);
    if (Http != nullptr) Cups.httpSetTimeout(Http, 0.25, beforeDeadline, &Deadline);
  }
  ~Connection() {
    if (Http != nullptr) Cups.httpClose(Http);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  http_t* http() const { return Http; }

 private:
  const CupsFunctions& Cups;
  Clock::time_point Deadline;
  http_t* Http = nullptr;
};

struct DestFree {
  const CupsFunctions* Cups;
  void operator()(cups_dest_t* dest) const { Cups->cupsFreeDests(1, dest); }
};
struct InfoFree {
  const CupsFunctions* Cups;
  void operator()(cups_dinfo_t* info) const { Cups->cupsFreeDestInfo(info); }
};
using DestPtr = std::unique_ptr<cups_dest_t, DestFree>;
using InfoPtr = std::unique_ptr<cups_dinfo_t, InfoFree>;

// The default destination as lp chooses it; empty when there is none.
DestPtr defaultDestination(const CupsFunctions& cups, http_t* http) {
  return DestPtr(cups.cupsGetNamedDest(http, nullptr, nullptr), DestFree{&cups});
}

bool isReady(const CupsFunctions& cups, const cups_dest_t& dest) {
  const char* state = cups.cupsGetOption("printer-state", dest.num_options, dest.options);
  const char* accepting =
      cups.cupsGetOption("printer-is-accepting-jobs", dest.num_options, dest.options);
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

CupsPrinter::CupsPrinter(std::string jobTitle, CupsTimeLimits limits, std::string library)
    : JobTitle(std::move(jobTitle)), Limits(limits), LibraryName(std::move(library)) {}

CupsPrinter::~CupsPrinter() = default;

bool CupsPrinter::present() {
  if (!Tried) {
    Tried = true;
    Cups = loadCups(LibraryName);
  }
  return Cups != nullptr;
}

std::uint8_t CupsPrinter::status() {
  if (!present()) return CupsNotReady;
  const CupsFunctions& cups = *Cups;
  SigpipeHeld held;
  Connection spooler(cups, Limits.StatusSeconds);
  if (spooler.http() == nullptr) return CupsNotReady;
  const DestPtr dest = defaultDestination(cups, spooler.http());
  return dest != nullptr && isReady(cups, *dest) ? PrinterStatus::Ready : CupsNotReady;
}

void CupsPrinter::output(unsigned char c) {
  Report += static_cast<char>(c);
}

void CupsPrinter::discard() noexcept {
  Report.clear();
}

void CupsPrinter::finish() {
  if (!present()) disconnected();
  const CupsFunctions& cups = *Cups;
  const std::string text = reportText(Report);
  SigpipeHeld held;
  int jobId = 0;
  DestPtr dest(nullptr, DestFree{&cups});
  {
    Connection spooler(cups, Limits.SubmitSeconds);
    http_t* http = spooler.http();
    if (http == nullptr) disconnected();
    dest = defaultDestination(cups, http);
    if (dest == nullptr) disconnected();
    const InfoPtr info(cups.cupsCopyDestInfo(http, dest.get()), InfoFree{&cups});
    if (info == nullptr) disconnected();
    // The destination's own options (the user's lpoptions for it) go with
    // the job, as lp sends them.
    if (!succeeded(cups.cupsCreateDestJob(http, dest.get(), info.get(), &jobId, JobTitle.c_str(),
                                          dest->num_options, dest->options)) ||
        jobId <= 0) {
      disconnected();
    }
    if (cups.cupsStartDestDocument(http, dest.get(), info.get(), jobId, JobTitle.c_str(),
                                   CUPS_FORMAT_TEXT, 0, nullptr, 1) == HTTP_STATUS_CONTINUE &&
        cups.cupsWriteRequestData(http, text.data(), text.size()) == HTTP_STATUS_CONTINUE &&
        succeeded(cups.cupsFinishDestDocument(http, dest.get(), info.get()))) {
      Report.clear();
      return;
    }
  }
  // The job exists without its document, or with part of it: it must not
  // print. The connection it failed on is in no state for another request.
  Connection again(cups, Limits.StatusSeconds);
  if (again.http() != nullptr) cups.cupsCancelDestJob(again.http(), dest.get(), jobId);
  disconnected();
}

}  // namespace platform
