// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <exception>
#include <string>
#include <utility>

namespace common {

// The numbers of the failures the programs know. A failure is not tested
// where it happens: it raises a NumberedError that one of the program-wide
// handlers catches.
namespace Err {
inline constexpr int IllegalFunctionCall = 5;  // square root of a negative, log of 0, ...
inline constexpr int Overflow = 6;
inline constexpr int OutOfMemory = 7;
inline constexpr int SubscriptOutOfRange = 9;
inline constexpr int DivisionByZero = 11;
inline constexpr int DeviceTimeout = 24;
inline constexpr int DeviceFault = 25;
inline constexpr int OutOfPaper = 27;
inline constexpr int FileNotFound = 53;
inline constexpr int DeviceIo = 57;
inline constexpr int DiskFull = 61;
inline constexpr int InputPastEnd = 62;
inline constexpr int BadFileName = 64;
inline constexpr int TooManyFiles = 67;
inline constexpr int DeviceUnavailable = 68;
inline constexpr int WriteProtected = 70;
inline constexpr int DriveNotReady = 71;
inline constexpr int PathNotFound = 76;
}  // namespace Err

// A failure with its number and, for a device fault, the device that
// reported it ("LPT1" for the printer). A failure that the number alone
// would not tell carries its reason, in the program's words ("percorso
// troppo lungo" for a 64, "collegamento di un altro utente: non seguito"
// for a 70): the messages say it in place of the number's own text.
class NumberedError : public std::exception {
 public:
  explicit NumberedError(int number, std::string device = {}, std::string reason = {})
      : Number(number),
        Device(std::move(device)),
        Reason(std::move(reason)),
        Text("numbered error " + std::to_string(number)) {}
  const char* what() const noexcept override { return Text.c_str(); }
  int number() const noexcept { return Number; }
  const std::string& device() const noexcept { return Device; }
  const std::string& reason() const noexcept { return Reason; }

 private:
  int Number;
  std::string Device;
  std::string Reason;
  std::string Text;
};

[[noreturn]] inline void raiseError(int number) {
  throw NumberedError(number);
}

[[noreturn]] inline void raiseErrorBecause(int number, std::string reason) {
  throw NumberedError(number, {}, std::move(reason));
}
[[noreturn]] inline void raiseDeviceError(int number, std::string device) {
  throw NumberedError(number, std::move(device));
}

}  // namespace common
