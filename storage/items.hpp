// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "common/real.hpp"

// The comma-separated item syntax of the project, definition and exchange
// files: a reader that takes items in order whatever lines they stand on, and
// a writer of lines of items in the program's own number form.
namespace storage {

using common::Integer;
using common::Real;

// The longest item the reader takes; a longer one is a file that does not
// match. It also bounds what the reader holds in memory.
inline constexpr std::size_t MaxItemLength = 255;

// Where the reader takes its bytes from.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // The next byte (0-255), or -1 at the end.
  virtual int get() = 0;
};

// Bytes already in memory (tests, fuzzing, a text built by the program).
class MemorySource final : public ByteSource {
 public:
  explicit MemorySource(std::string_view bytes) : Bytes(bytes) {}
  int get() override {
    if (Next == Bytes.size()) return -1;
    return static_cast<unsigned char>(Bytes[Next++]);
  }

 private:
  std::string_view Bytes;
  std::size_t Next = 0;
};

// Whether a string item may stand without quotes. The project file always
// quotes its strings; the definition and exchange files, written by other
// programs, may leave them bare.
enum class Strings { QuotedOnly, BareAllowed };

// Reads items one at a time; it never holds more than the item being read.
//
// Leading blanks (space, tab) are skipped. An item ends at a comma or a line
// end (CR, LF, or CR LF as one), a number item also at a blank; a blank that
// ends a number is followed by more blanks and then either a separator (which
// belongs to that number) or the next item. So every separator ends exactly
// one item: ",," and an empty line both hold an empty item.
//
// Strings: in double quotes, holding any character but the quote and the line
// ends (commas too); after the closing quote only blanks may come before the
// separator. A bare string (Strings::BareAllowed) runs to the next comma or
// line end, its trailing blanks dropped; it may be empty.
//
// Numbers: an optional sign, digits with at most one decimal point (".5",
// "5.", "-.25"), and an optional exponent: E, e, D or d, an optional sign and
// digits. Nothing else may stand in the item; an empty number item is no
// number.
//
// Every failure raises 62, the error of a file that does not match: the end
// of the bytes or a ^Z (the DOS end-of-file mark, after which nothing more is
// read) where an item is expected, an item longer than MaxItemLength, a
// string whose closing quote is missing on its line, a number item that is
// not a number, a real beyond the 32-bit range, an integer outside 16 bits.
// A number item's text read as ItemReader::readReal reads it: the 32-bit
// real nearest to it, a magnitude too small for one as 0. NotANumber for a
// text that is no number item (or is longer than MaxItemLength), TooLarge
// for a number beyond the 32-bit range.
struct RealText {
  enum class Result { Read, NotANumber, TooLarge } Read = Result::NotANumber;
  Real Value = 0;
};
RealText realOfText(std::string_view item);

class ItemReader {
 public:
  ItemReader(ByteSource& source, Strings strings) : Source(source), Mode(strings) {}

  std::string readString();
  // To the nearest 32-bit real; a magnitude too small for one reads as 0.
  Real readReal();
  // To the nearest whole number, a half to the even neighbour.
  Integer readInteger();

  // Items whose value is not used are still read as their kind, so a file
  // that does not match is found where it stops matching.
  void skipStrings(int count);
  void skipReals(int count);
  void skipIntegers(int count);

 private:
  int next();
  int peek();
  void skipBlanks();
  void endLine(int terminator);
  void scanNumber();
  void scanQuoted();
  void scanBare();
  void keep(int c);

  ByteSource& Source;
  Strings Mode;
  int Ahead = NoByte;
  bool Ended = false;
  std::string Item;  // the item being read, at most MaxItemLength characters

  static constexpr int NoByte = -2;
};

// The text of a real in the program's number form: up to 7 significant
// digits, the shortest text of them; no 0 before the point (.5, -.25); a
// whole value without a point. The form is fixed point whenever 7 digit
// places or fewer show the value as accurately as the exponent form does
// (1234567, 123.4567, .0001234, .0000001); otherwise the exponent form with
// the letter E, a sign and two digits (1.234568E+07, 1E-08, 1.234567E-03).
std::string realText(Real value);

// Where the writer puts its lines.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void write(std::string_view bytes) = 0;
};

class StringSink final : public ByteSink {
 public:
  void write(std::string_view bytes) override { Text.append(bytes); }
  std::string Text;
};

// Writes items into lines: items separated by "," without blanks, strings in
// double quotes, every line ended by CR LF. A line reaches the sink whole at
// endLine().
class LineWriter {
 public:
  explicit LineWriter(ByteSink& sink) : Sink(sink) {}

  // A string the reader could not take back (one holding a double quote, a
  // line end or a ^Z, or longer than MaxItemLength) is refused with 64, the
  // error of a bad file name: the only strings the program writes are its
  // version and a file's path, and a file that could not be read again must
  // not be written.
  void add(std::string_view text);
  void add(Real value);
  void addInteger(int value);
  void endLine();

 private:
  void separate();

  ByteSink& Sink;
  std::string Line;
  bool LineEmpty = true;
};

}  // namespace storage
