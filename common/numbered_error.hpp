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
// reported it ("LPT1" for the printer).
class NumberedError : public std::exception {
 public:
  explicit NumberedError(int number, std::string device = {})
      : Number(number),
        Device(std::move(device)),
        Text("numbered error " + std::to_string(number)) {}
  const char* what() const noexcept override { return Text.c_str(); }
  int number() const noexcept { return Number; }
  const std::string& device() const noexcept { return Device; }

 private:
  int Number;
  std::string Device;
  std::string Text;
};

[[noreturn]] inline void raiseError(int number) {
  throw NumberedError(number);
}

[[noreturn]] inline void raiseDeviceError(int number, std::string device) {
  throw NumberedError(number, std::move(device));
}

}  // namespace common
