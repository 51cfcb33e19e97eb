// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/printer/cups_printer.hpp"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "common/numbered_error.hpp"
#include "platform/printer/printer.hpp"

namespace platform {
namespace {

// A library the loader cannot give, or one without the CUPS functions:
// the printer is not present, never ready, and a report sent to it anyway
// fails as a printer that is not connected, without reaching any spooler.
TEST(CupsPrinterTest, WithoutTheLibraryThePrinterIsNotPresent) {
  const char* libraries[] = {"libcups-not-installed.so.2", "/nonexistent/libcups.so.2",
                             "libm.so.6"};
  for (const char* library : libraries) {
    CupsPrinter printer("cups_printer_test", {}, library);
    EXPECT_FALSE(printer.present()) << library;
    EXPECT_FALSE(printer.present()) << library;
    EXPECT_EQ(printer.status(), CupsNotReady) << library;
    printer.send('a');
    int raised = 0;
    std::string device;
    try {
      printer.endJob();
    } catch (const common::NumberedError& e) {
      raised = e.number();
      device = e.device();
    }
    EXPECT_EQ(raised, 27) << library;
    EXPECT_EQ(device, "LPT1") << library;
  }
}

// The system's libcups, where it is installed, has every function the
// printer looks up in it.
TEST(CupsPrinterTest, TheSystemLibraryIsPresentWhereInstalled) {
  void* handle = dlopen(CupsLibrary, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) GTEST_SKIP() << CupsLibrary << " is not installed";
  CupsPrinter printer("cups_printer_test");
  EXPECT_TRUE(printer.present());
  dlclose(handle);
}

}  // namespace
}  // namespace platform
