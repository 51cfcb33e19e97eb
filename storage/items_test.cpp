// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/items.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "common/error_testing.hpp"
#include "common/numbered_error.hpp"

namespace storage {
namespace {

using common::errorNumberOf;
// The reader raises this one number for bad syntax, an overlong item, a value out of range and the
// end of the bytes alike, so the tests below can show that a read fails but not for which reason.
// Reads run over bytes in memory, and what realText and LineWriter produce is fed back through an
// ItemReader to show that writer and reader agree.
constexpr int Mismatch = common::Err::InputPastEnd;

// Stops after count items without checking that the bytes are used up. The source keeps only a
// view, so the caller's bytes must last for the whole call.
std::vector<std::string> readStrings(std::string_view bytes, int count, Strings mode) {
  MemorySource source(bytes);
  ItemReader reader(source, mode);
  std::vector<std::string> items;
  for (int i = 0; i < count; ++i) items.push_back(reader.readString());
  return items;
}

TEST(ItemReader, Strings) {
  using V = std::vector<std::string>;
  struct Case {
    const char* Bytes;
    Strings Mode;
    // The length of this list is also the number of reads, so an item left out here is not read at
    // all.
    V Items;
  };
  const Strings Q = Strings::QuotedOnly, B = Strings::BareAllowed;
  // Only a CR takes a following LF along. In "a\n\rb" the LF therefore ends "a" and the CR ends an
  // empty item of its own, while "\r\n" ends just one. A quote opens a quoted string only as the
  // first character after the blanks; in in"side" it is plain text.
  const Case cases[] = {
      {"\"a,b\",\"c\"", Q, {"a,b", "c"}},
      {"  \"x y\"  ,\"z\"", Q, {"x y", "z"}},
      {"\"\",\"\"", Q, {"", ""}},
      {"\"a\"\r\n\"b\"\r\"c\"\n\"d\"", Q, {"a", "b", "c", "d"}},
      {"\"last\"", Q, {"last"}},
      {"\"a\"  \r\n\"b\"", Q, {"a", "b"}},
      {"\"a,b\",c", B, {"a,b", "c"}},
      {"C:\\PROG\\ , next", B, {"C:\\PROG\\", "next"}},
      {"a,,b", B, {"a", "", "b"}},
      {"a\r\n\r\nb", B, {"a", "", "b"}},
      {"a\n\rb", B, {"a", "", "b"}},
      {"  \t,x", B, {"", "x"}},
      {"in\"side\",12", B, {"in\"side\"", "12"}},
      {"3.0\r\n-1", B, {"3.0", "-1"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(readStrings(c.Bytes, static_cast<int>(c.Items.size()), c.Mode), c.Items) << c.Bytes;
  }
}

TEST(ItemReader, Reals) {
  struct Case {
    const char* Text;
    Real Value;
  };
  // Zero is decided from the digits before any conversion, so 0E99999 never overflows. For 1E-46
  // the conversion reports out of range, and the leading power of -46 tells that the value is too
  // small and reads as 0. The exponent of 1E-99999999999 stops growing at 999999, which keeps its
  // sum within a long.
  const Case cases[] = {
      {"5", 5.0f},
      {"0", 0.0f},
      {"-0", 0.0f},
      {".5", 0.5f},
      {"0.5", 0.5f},
      {"5.", 5.0f},
      {"-.25", -0.25f},
      {"+3", 3.0f},
      {"  7", 7.0f},
      {"5026.548", 5026.548f},
      {"1E3", 1000.0f},
      {"1e+03", 1000.0f},
      {"1.5E-2", 0.015f},
      {"-1.234568E+07", -12345680.0f},
      {"2D2", 200.0f},
      {"2d-1", 0.2f},
      {".5e1", 5.0f},
      {"5.e1", 50.0f},
      {"007", 7.0f},
      {"3.4028235E+38", std::numeric_limits<Real>::max()},
      {"1.401298E-45", std::numeric_limits<Real>::denorm_min()},
      {"1E-46", 0.0f},    // rounds to 0
      {"-1E-330", 0.0f},  // beyond a double, still 0
      {"1E-99999999999", 0.0f},
      {"0E99999", 0.0f},
      {"16777217", 16777216.0f},  // to the nearest real, a half to even
  };
  for (const Case& c : cases) {
    // A second item after each shows that the reader stays in step.
    const std::string bytes = std::string(c.Text) + ",9";
    // The source holds a view, so the joined text needs a named string that outlives the reader; a
    // temporary passed here would leave the view dangling.
    MemorySource source(bytes);
    ItemReader reader(source, Strings::QuotedOnly);
    // The comparison is exact, with no tolerance, but -0 equals 0, so the sign of a zero result is
    // not tested.
    EXPECT_EQ(reader.readReal(), c.Value) << c.Text;
    EXPECT_EQ(reader.readReal(), 9.0f) << c.Text;
  }
}

TEST(ItemReader, Integers) {
  struct Case {
    const char* Text;
    int Value;
  };
  // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. So -32768.5 still fits, as
  // -32768. 1E-50 fits a double and is rounded to 0, while 1E-400 is too small even for a double
  // and gets its 0 from the negative leading power.
  const Case cases[] = {
      {"12", 12},       {"-7", -7},         {"2.5", 2},         {"3.5", 4},
      {"-2.5", -2},     {".5", 0},          {"1.5", 2},         {"2.4999", 2},
      {"32767", 32767}, {"32767.4", 32767}, {"-32768", -32768}, {"-32768.5", -32768},
      {"1E4", 10000},   {"3.0e0", 3},       {"1E-50", 0},       {"1E-400", 0},
  };
  for (const Case& c : cases) {
    // The CR LF must go with the first number as one line end. Were the LF left behind, the second
    // read would find an empty item there and raise.
    const std::string bytes = std::string(c.Text) + "\r\n1";
    MemorySource source(bytes);
    ItemReader reader(source, Strings::BareAllowed);
    EXPECT_EQ(reader.readInteger(), c.Value) << c.Text;
    EXPECT_EQ(reader.readInteger(), 1) << c.Text;
  }
}

// A number item also ends at a blank; the separator after the blanks belongs
// to it, and without one the next item begins there.
TEST(ItemReader, NumberEndsAtBlank) {
  // After "1" the reader skips the blank, sees "2" and leaves it for the next read. After "2" it
  // sees the comma and takes it, since leaving it would make the next number item empty.
  MemorySource source("1 2 , 3  \r\n4\t5\r\n\"s\"");
  ItemReader reader(source, Strings::QuotedOnly);
  for (const Real expected : {1.0f, 2.0f, 3.0f, 4.0f, 5.0f}) EXPECT_EQ(reader.readReal(), expected);
  EXPECT_EQ(reader.readString(), "s");
}

enum class Kind { String, Real, Integer };

// The leading strings are skipped inside the guarded call, so an error raised by them is returned
// in the same way as one from the read that kind selects.
int readError(std::string_view bytes, Kind kind, Strings mode, int before = 0) {
  MemorySource source(bytes);
  ItemReader reader(source, mode);
  return errorNumberOf([&] {
    reader.skipStrings(before);
    switch (kind) {
      case Kind::String:
        reader.readString();
        break;
      case Kind::Real:
        reader.readReal();
        break;
      case Kind::Integer:
        reader.readInteger();
        break;
    }
  });
}

TEST(ItemReader, ItemsThatDoNotMatchRaise62) {
  const Strings Q = Strings::QuotedOnly, B = Strings::BareAllowed;
  struct Case {
    std::string Bytes;
    Kind Expected;
    Strings Mode;
    int Before;  // string items read first
  };
  // Exactly as many characters as an item may hold, so one more kept character raises.
  const std::string longest(MaxItemLength, '7');
  // 3.4028235E+38 still rounds to the largest real, but 3.4028236E+38 lies past the rounding limit
  // and raises. 1E400 is out of range with a positive leading power, so it raises where 1E-400
  // would give 0. In the last case the two blanks after 255 characters are dropped, and only the x
  // after them makes the item too long.
  const Case cases[] = {
      // the end where an item is expected
      {"", Kind::String, B, 0},
      {"", Kind::Real, Q, 0},
      {"", Kind::Integer, Q, 0},
      {"   ", Kind::Real, Q, 0},
      {"a,", Kind::String, B, 1},
      {"a\r\n", Kind::Real, B, 1},
      {"\x1A", Kind::String, B, 0},
      {"a,\x1A"
       "b",
       Kind::String, B, 1},
      {"\"x\x1A\"", Kind::String, Q, 0},
      // strings
      {"abc", Kind::String, Q, 0},
      {"\"abc", Kind::String, Q, 0},
      {"\"ab\r\ncd\"", Kind::String, B, 0},
      {"\"ab\ncd\"", Kind::String, B, 0},
      {"\"ab\"c,", Kind::String, B, 0},
      {"\"ab\" \"c\"", Kind::String, Q, 0},
      // numbers that are no numbers
      {",", Kind::Real, Q, 0},
      {"\r\n", Kind::Integer, Q, 0},
      {"abc", Kind::Real, Q, 0},
      {"\"5\"", Kind::Real, Q, 0},
      {"1.2.3", Kind::Real, Q, 0},
      {"1x", Kind::Real, Q, 0},
      {"1e", Kind::Real, Q, 0},
      {"1e+", Kind::Real, Q, 0},
      {"1e5.5", Kind::Real, Q, 0},
      {"E5", Kind::Real, Q, 0},
      {".", Kind::Real, Q, 0},
      {"-", Kind::Real, Q, 0},
      {"+-1", Kind::Real, Q, 0},
      {"0x10", Kind::Real, Q, 0},
      {"inf", Kind::Real, Q, 0},
      {"nan", Kind::Real, Q, 0},
      {"1,5e", Kind::Real, Q, 1},
      // beyond a real
      {"3.4028236E+38", Kind::Real, Q, 0},
      {"-1E39", Kind::Real, Q, 0},
      {"1E400", Kind::Real, Q, 0},
      {"1E99999999999", Kind::Real, Q, 0},
      // beyond a 16-bit integer
      {"32767.5", Kind::Integer, Q, 0},
      {"32768", Kind::Integer, Q, 0},
      {"-32768.6", Kind::Integer, Q, 0},
      {"-32769", Kind::Integer, Q, 0},
      {"1E10", Kind::Integer, Q, 0},
      {"1E400", Kind::Integer, Q, 0},
      // too long
      {longest + "7", Kind::Real, Q, 0},
      {"\"" + longest + "x\"", Kind::String, Q, 0},
      {longest + "x,", Kind::String, B, 0},
      {longest + "  x,", Kind::String, B, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(readError(c.Bytes, c.Expected, c.Mode, c.Before), Mismatch) << c.Bytes;
  }
}

TEST(ItemReader, ItemsOfTheLongestLength) {
  const std::string longest(MaxItemLength, '1');
  // The blanks after the bare string go beyond 255 characters and must be dropped, not counted.
  // The number is 2 + 252 + 1 = 255 characters long, and its leading power of -253 makes it read
  // as 0.
  const std::string bytes = "\"" + longest + "\"," + longest + "   \t  ," + "0." +
                            std::string(MaxItemLength - 3, '0') + "1";
  MemorySource source(bytes);
  ItemReader reader(source, Strings::BareAllowed);
  EXPECT_EQ(reader.readString(), longest);
  EXPECT_EQ(reader.readString(), longest);
  EXPECT_EQ(reader.readReal(), 0.0f);
}

// A source that counts what the reader takes from it.
class CountingSource final : public ByteSource {
 public:
  explicit CountingSource(std::string_view bytes) : Inner(bytes) {}
  int get() override {
    ++Taken;
    return Inner.get();
  }
  MemorySource Inner;
  // Counts calls, so a call that returns the end mark counts as well.
  int Taken = 0;
};

TEST(ItemReader, TakesOnlyWhatTheItemNeeds) {
  // The three items and their separators take 6 + 2 + 7 = 15 bytes. The long tail would show up in
  // the count if the reader fetched ahead by lines or blocks.
  const std::string bytes = "\"one\",2,three\r\n" + std::string(100000, 'x');
  CountingSource source(bytes);
  ItemReader reader(source, Strings::BareAllowed);
  EXPECT_EQ(reader.readString(), "one");
  EXPECT_EQ(reader.readReal(), 2.0f);
  EXPECT_EQ(reader.readString(), "three");
  // The items and their separators, and never more than one byte beyond.
  EXPECT_LE(source.Taken, 16);
}

TEST(ItemReader, NothingIsReadAfterTheDosEndOfFileMark) {
  // The literal is split because a hex escape runs on through every hex digit after it, and would
  // take in the 2.
  CountingSource source(
      "1\x1A"
      "2,3");
  ItemReader reader(source, Strings::QuotedOnly);
  EXPECT_EQ(reader.readReal(), 1.0f);
  EXPECT_EQ(errorNumberOf([&] { reader.readReal(); }), Mismatch);
  EXPECT_EQ(errorNumberOf([&] { reader.readString(); }), Mismatch);
  // The two bytes are the 1 and the mark that ended it. Both failed reads stop at the remembered
  // end without asking the source again.
  EXPECT_EQ(source.Taken, 2);
}

TEST(RealText, NumberForm) {
  const Real pi = static_cast<Real>(4 * std::atan(1.0));
  const Real st = static_cast<Real>(80.0 * 80.0 * pi / 4);
  struct Case {
    Real Value;
    const char* Text;
  };
  // Below 1, the zeros after the point and the digits together may take 7 places. 0.0001234 needs
  // 3 + 4 = 7 and stays in fixed point; 0.001234567 needs 2 + 7 = 9 and takes the exponent form.
  // 99999999 is not a 32-bit real and is already 100000000 when it arrives, hence 1E+08.
  const Case cases[] = {
      {0.0f, "0"},
      {-0.0f, "0"},
      {1.0f, "1"},
      {-1.0f, "-1"},
      {80.0f, "80"},
      {0.5f, ".5"},
      {-0.25f, "-.25"},
      {0.1f, ".1"},
      {1.0f / 3, ".3333333"},
      {2.0f / 3, ".6666667"},
      {st, "5026.548"},
      {st / 100, "50.26548"},
      {pi, "3.141593"},
      {123.4567f, "123.4567"},
      {123456.7f, "123456.7"},
      {1234567.0f, "1234567"},
      {9999999.0f, "9999999"},
      {12345678.0f, "1.234568E+07"},
      {10000000.0f, "1E+07"},
      {-12345678.0f, "-1.234568E+07"},
      {99999999.0f, "1E+08"},
      {1.5e12f, "1.5E+12"},
      {0.0001f, ".0001"},
      {0.000015f, ".000015"},
      {0.0001234f, ".0001234"},
      {0.1234567f, ".1234567"},
      {0.0000001f, ".0000001"},
      {0.00000001f, "1E-08"},
      {0.001234567f, "1.234567E-03"},
      {0.01234567f, "1.234567E-02"},
      {-0.0000123f, "-.0000123"},
      {std::numeric_limits<Real>::max(), "3.402823E+38"},
      {std::numeric_limits<Real>::denorm_min(), "1.401298E-45"},
      {std::numeric_limits<Real>::min(), "1.175494E-38"},
  };
  for (const Case& c : cases) EXPECT_EQ(realText(c.Value), c.Text) << c.Text;
  EXPECT_EQ(errorNumberOf([] { realText(std::numeric_limits<Real>::infinity()); }),
            common::Err::Overflow);
  EXPECT_EQ(errorNumberOf([] { realText(std::numeric_limits<Real>::quiet_NaN()); }),
            common::Err::Overflow);
}

Real readBack(const std::string& text) {
  MemorySource source(text);
  ItemReader reader(source, Strings::QuotedOnly);
  return reader.readReal();
}

// The nearest real to value's decimal text of 7 significant digits.
Real sevenDigits(Real value) {
  char buffer[32];
  // Six digits after the point make seven in all, the same rounding realText starts from, but the
  // result is read back without passing through its layout or the ItemReader.
  const auto done =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 6);
  Real back = 0;
  std::from_chars(buffer, done.ptr, back);
  return back;
}

TEST(RealText, ReadsBackToSevenDigits) {
  std::mt19937 random(1);
  for (int i = 0; i < 200000; ++i) {
    // Random bit patterns reach every magnitude, subnormals included, where random values from a
    // plain range would hardly ever be tiny. Infinities and NaNs also turn up and are skipped,
    // because realText raises on them.
    const std::uint32_t bits = random();
    Real value;
    std::memcpy(&value, &bits, sizeof value);
    if (!std::isfinite(value)) continue;
    const std::string text = realText(value);
    const Real back = readBack(text);
    ASSERT_EQ(back, sevenDigits(value)) << text;
    // Half a unit of the seventh digit, and the rounding to a real.
    if (std::fabs(value) >= std::numeric_limits<Real>::min()) {
      // Half a unit of the seventh digit weighs most when the leading digit is 1: 0.0000005 / 1 =
      // 5e-7. Rounding to a real adds at most 2^-24, about 6e-8. Subnormals are left out because
      // they have fewer bits, so their relative error can be far larger.
      ASSERT_LE(std::fabs((back - value) / value), 5e-7 + 6e-8) << text;
    }
  }
}

TEST(RealText, ValuesOfSevenDigitsReadBackExactly) {
  std::mt19937 random(2);
  std::uniform_int_distribution<int> mantissa(1, 9999999), power(-44, 38);
  for (int i = 0; i < 100000; ++i) {
    // The mantissa is a whole number of up to seven digits, so taking 6 from the power puts the
    // first digit of a seven-digit one at that power: 1234567 with power 0 becomes 1234567e-6, or
    // 1.234567.
    const std::string decimal =
        std::to_string(mantissa(random)) + "e" + std::to_string(power(random) - 6);
    Real value = 0;
    const auto parsed = std::from_chars(decimal.data(), decimal.data() + decimal.size(), value);
    if (parsed.ec != std::errc{} || value == 0) continue;  // beyond the range of a real
    const std::string text = realText(value);
    // The text may differ from decimal, but it must give the same real: realText picks the
    // seven-digit number nearest to value, which is no farther away than decimal was.
    ASSERT_EQ(readBack(text), value) << decimal << " " << text;
  }
}

TEST(LineWriter, LinesOfItems) {
  StringSink sink;
  LineWriter writer(sink);
  writer.add("1.0");
  writer.addInteger(2);
  writer.endLine();
  EXPECT_EQ(sink.Text, "\"1.0\",2\r\n");  // a line reaches the sink whole
  writer.add(Real{-0.25f});
  writer.add("a,b");
  writer.addInteger(-32768);
  writer.endLine();
  // An empty string is still an item. It is written as two quotes, which the reader takes back as
  // an empty string.
  writer.add("");
  writer.endLine();
  EXPECT_EQ(sink.Text, "\"1.0\",2\r\n-.25,\"a,b\",-32768\r\n\"\"\r\n");
}

TEST(LineWriter, RefusesStringsTheReaderCouldNotTakeBack) {
  for (const std::string& text : {std::string("a\"b"), std::string("a\rb"), std::string("a\nb"),
                                  std::string("a\x1A"), std::string(MaxItemLength + 1, 'x')}) {
    StringSink sink;
    LineWriter writer(sink);
    // The text is checked before the separator is added, so a refused string leaves the pending
    // line as it was.
    EXPECT_EQ(errorNumberOf([&] { writer.add(text); }), common::Err::BadFileName);
  }
  StringSink sink;
  LineWriter writer(sink);
  // The limit counts the characters between the quotes, in the writer and the reader alike, so 255
  // pass although 257 bytes are written.
  writer.add(std::string(MaxItemLength, 'x'));
  writer.endLine();
  EXPECT_EQ(readStrings(sink.Text, 1, Strings::QuotedOnly)[0], std::string(MaxItemLength, 'x'));
}

// The rectangular-section project of the project file's worked example, item
// by item as the layout orders them.
TEST(LineWriter, WorkedExampleByteForByte) {
  const Real pi = static_cast<Real>(4 * std::atan(1.0));
  const Real dt = 80, ls = 100;
  // The product is formed in double and rounded to a real once, at the end; rounding at each step
  // could change the last digits of the text.
  const Real st = static_cast<Real>(static_cast<double>(dt) * dt * pi / 4);
  const Real as = static_cast<Real>(static_cast<double>(st) / ls);
  StringSink sink;
  LineWriter w(sink);
  auto line = [&w](std::initializer_list<Real> values) {
    for (const Real v : values) w.add(v);
    w.endLine();
  };
  w.add("1.0");
  w.addInteger(2);
  w.endLine();
  // No line end follows, so the path and the three zeros written next share one line.
  w.add("C:\\PROG\\BOX.CNX");
  line({0, 0, 0});
  line({dt, 1, st, 0, 0});
  line({ls, as, 1, 2});
  line({0, 0});
  line({0, 0, 0, 0, 1, 0});
  line({1, 0, 0});
  w.addInteger(0);
  w.endLine();
  line({0, 0});
  EXPECT_EQ(sink.Text,
            "\"1.0\",2\r\n"
            "\"C:\\PROG\\BOX.CNX\",0,0,0\r\n"
            "80,1,5026.548,0,0\r\n"
            "100,50.26548,1,2\r\n"
            "0,0\r\n"
            "0,0,0,0,1,0\r\n"
            "1,0,0\r\n"
            "0\r\n"
            "0,0\r\n");

  // And the reader takes it back item by item.
  MemorySource source(sink.Text);
  ItemReader r(source, Strings::QuotedOnly);
  EXPECT_EQ(r.readString(), "1.0");
  EXPECT_EQ(r.readInteger(), 2);
  EXPECT_EQ(r.readString(), "C:\\PROG\\BOX.CNX");
  r.skipReals(3);
  EXPECT_EQ(r.readReal(), dt);
  EXPECT_EQ(r.readReal(), 1.0f);
  EXPECT_EQ(r.readReal(), 5026.548f);
  r.skipReals(2);
  EXPECT_EQ(r.readReal(), ls);
  EXPECT_EQ(r.readReal(), 50.26548f);
  // The two items left on the line of ls, then the lines of two, six and three items: 13 reals in
  // all.
  r.skipReals(2 + 2 + 6 + 3);
  EXPECT_EQ(r.readInteger(), 0);
  r.skipReals(2);
  // The final CR LF went with the last zero, so this read meets the end of the bytes.
  EXPECT_EQ(errorNumberOf([&] { r.readReal(); }), Mismatch);
}

}  // namespace
}  // namespace storage
