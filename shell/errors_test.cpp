// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/errors.hpp"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/numbered_error.hpp"
#include "platform/language.hpp"
#include "platform/scripted_console.hpp"
#include "record/project.hpp"
#include "shell/shell_testing.hpp"
#include "storage/error_messages.hpp"
#include "tests/support/console/scenario.hpp"
#include "toolkit/toolkit.hpp"

namespace shell {
namespace {

using record::Project;

namespace Err = common::Err;
using platform::Screen;
using test_support::repeat;

class ErrorsTest : public ShellTest<> {
 protected:
  void SetUp() override {
    ScenarioTest::SetUp();
    Project.ProjectPath = "C:\\PROG\\BOX.CNX";
    Project.CurrentDrive = "C:";
  }

  // Something on every row, so that a restored screen can be told apart.
  static void drawSomething() {
    for (int row = 1; row <= 25; ++row)
      platform::writeText(row, 1, "riga " + std::to_string(row), 0x1E);
  }
};

TEST_F(ErrorsTest, MessageTable) {
  Errors.DeviceName = "LPT1";
  const std::vector<std::pair<int, std::string>> table = {
      {7, "MEMORIA INSUFFICIENTE"},
      {25, "errore su dispositivo hardware LPT1"},
      {27, "stampante scollegata"},
      {53, "file C:\\PROG\\BOX.CNX non trovato"},
      {57, "errore di i/o"},
      {61, "spazio su disco C: insufficiente"},
      {62, "file C:\\PROG\\BOX.CNX incompatibile con Canalix"},
      {64, "nome del file errato"},
      {67, "troppi file nella directory corrente"},
      {68, "dispositivo LPT1 assente"},
      {70, "disco C: protetto dalla scrittura"},
      {71, "drive C: non accessibile"},
      {76, "percorso C:\\PROG\\BOX.CNX non esistente"},
      // Arithmetic, a table index, a printer time-out: handled, no text.
      {5, ""},
      {6, ""},
      {9, ""},
      {11, ""},
      {24, ""},
      {0, ""},
  };
  for (const auto& [number, message] : table) EXPECT_EQ(errorMessage(number), message) << number;
}

TEST_F(ErrorsTest, MessagesNameTheDriveAndPathAsTheyStandWhenReported) {
  Project.CurrentDrive = "A:";
  Project.ProjectPath = "A:\\X.CNX";
  EXPECT_EQ(errorMessage(70), "disco A: protetto dalla scrittura");
  EXPECT_EQ(errorMessage(53), "file A:\\X.CNX non trovato");
}

TEST_F(ErrorsTest, ALongPathIsShownByItsEndSoTheMessageStaysReadable) {
  const std::string dir = "C:\\HOME\\" + std::string(90, 'D') + "\\";
  Project.ProjectPath = dir + "BOX.CNX";
  for (int number : {53, 62, 76}) {
    const std::string message = errorMessage(number);
    EXPECT_EQ(message.size(), 80u) << message;
    EXPECT_NE(message.find("...DDD"), std::string::npos) << message;
    EXPECT_NE(message.find("\\BOX.CNX "), std::string::npos) << message;
  }
  EXPECT_EQ(errorMessage(53).substr(0, 8), "file ...");
  EXPECT_EQ(errorMessage(53).substr(80 - 12), " non trovato");
}

TEST_F(ErrorsTest, APathThatJustFitsTheLineIsShownWholeOneMoreLosesItsStart) {
  // The room for the path is what the texts around it leave of the 80
  // columns: 63 for "file ... non trovato", 57 for "percorso ... non
  // esistente". A path of that length fills the row exactly.
  struct Case {
    int Number;
    std::string Path;
    std::string Row;  // row 25 as the user sees it while the key is awaited
  };
  const std::vector<Case> cases = {
      {53, "C:\\PROGETTI\\CASSE\\REFLEX\\SUBWOOFER\\PROVE\\AUTUNNO\\CAMERA\\BAS.CNX",
       "file C:\\PROGETTI\\CASSE\\REFLEX\\SUBWOOFER\\PROVE\\AUTUNNO\\CAMERA\\BAS.CNX non trovato"},
      {53, "C:\\PROGETTI\\CASSE\\REFLEX\\SUBWOOFER\\PROVE\\AUTUNNO\\CAMERA\\BASS.CNX",
       "file ...ROGETTI\\CASSE\\REFLEX\\SUBWOOFER\\PROVE\\AUTUNNO\\CAMERA\\BASS.CNX non trovato"},
      {76, "C:\\PROGETTI\\CASSE\\REFLEX\\SUBWOOFER\\PROVE\\AUTUNNO\\BASS.CNX",
       "percorso C:\\PROGETTI\\CASSE\\REFLEX\\SUBWOOFER\\PROVE\\AUTUNNO\\BASS.CNX non esistente"},
      {76, "C:\\PROGETTI\\CASSE\\REFLEX\\SUBWOOFER\\PROVE\\AUTUNNO\\BASSO.CNX",
       "percorso ...ROGETTI\\CASSE\\REFLEX\\SUBWOOFER\\PROVE\\AUTUNNO\\BASSO.CNX non esistente"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(c.Row.size(), 80u) << c.Row;
    Project.ProjectPath = c.Path;
    Project.ErrorCode = static_cast<common::Integer>(c.Number);
    Console.keys("x");
    reportError();
    EXPECT_EQ(test_support::textAt(Console.LastPresented, 25, 1, 80), c.Row)
        << c.Number << ", a path of " << c.Path.size();
  }
}

// A path longer than 255 characters is refused as a bad name (64): the
// message says what is wrong with it and shows its end, the file's name.
TEST_F(ErrorsTest, APathTooLongIsSaidSo) {
  const std::string dir = "C:\\" + repeat("DDDDDDDD\\", 27);
  const struct {
    std::string Path, Message;
  } cases[] = {
      {dir + "BOX.CNX",  // 253 characters: a bad name for another reason
       "nome del file errato"},
      {dir + "BOXES.CNX", "nome del file errato"},  // 255
      {dir + "BOXES1.CNX",                          // 256
       "percorso troppo lungo ..." + repeat("DDDDDDDD\\", 5) + "BOXES1.CNX"},
  };
  for (const auto& c : cases) {
    Project.ProjectPath = c.Path;
    EXPECT_EQ(errorMessage(64), c.Message) << c.Path.size();
  }
  EXPECT_EQ(errorMessage(64).size(), 80u);
}

TEST_F(ErrorsTest, ReportBeepsBlinksWaitsForAKeyAndRestoresTheScreen) {
  drawSomething();
  const platform::VideoMemory before = Screen;
  Project.ErrorCode = 61;
  Console.keys("x");
  reportError();
  // What the user saw while the program waited for the key.
  const platform::VideoMemory& shown = Console.LastPresented;
  std::string row;
  for (int c = 1; c <= 32; ++c) row += static_cast<char>(shown.charAt(25, c));
  EXPECT_EQ(row, "spazio su disco C: insufficiente");
  EXPECT_EQ(shown.attrAt(25, 1), toolkit::textAttr(23, 0));
  EXPECT_EQ(shown.charAt(25, 33), ' ');
  EXPECT_EQ(beeps(), 1);
  EXPECT_EQ(Console.keysLeft(), 0u);
  EXPECT_EQ(Screen, before);
}

TEST_F(ErrorsTest, AnErrorWithoutTextShowsNothingAndWaitsForNoKey) {
  drawSomething();
  const platform::VideoMemory before = Screen;
  Project.ErrorCode = 6;
  reportError();  // the script is empty: a key wait would throw
  EXPECT_EQ(Console.Polls, 0);
  EXPECT_TRUE(Console.Tones.empty());
  EXPECT_EQ(Screen, before);
}

TEST_F(ErrorsTest, HandleErrorKeepsTheNumberAndTheDevice) {
  Console.keys("x");
  handleError(common::NumberedError(Err::DeviceUnavailable, "LPT1"));
  EXPECT_EQ(Project.ErrorCode, 68);
  EXPECT_EQ(Errors.DeviceName, "LPT1");
  EXPECT_EQ(errorMessage(68), "dispositivo LPT1 assente");
  // An error of no device leaves the device of the last hardware error.
  handleError(common::NumberedError(Err::Overflow));
  EXPECT_EQ(Project.ErrorCode, 6);
  EXPECT_EQ(Errors.DeviceName, "LPT1");
}

// An error that carries its reason is reported by it, for that report
// alone: a host path too long where the DOS path is not, another user's
// link.
TEST_F(ErrorsTest, AReasonTheErrorCarriesIsSaid) {
  Project.ProjectPath = "C:\\CASSE\\BOX.CNX";
  Project.CurrentDrive = "C:";
  const struct {
    common::NumberedError Error;
    std::string Message;
  } cases[] = {
      {common::NumberedError(Err::BadFileName, "", "percorso troppo lungo"),
       "percorso troppo lungo C:\\CASSE\\BOX.CNX"},
      {common::NumberedError(Err::WriteProtected, "",
                             "collegamento di un altro utente: non seguito"),
       "collegamento di un altro utente: non seguito"},
      {common::NumberedError(Err::WriteProtected), "disco C: protetto dalla scrittura"},
  };
  for (const auto& c : cases) {
    Console.keys("x");
    handleError(c.Error);
    EXPECT_EQ(
        test_support::textAt(Console.LastPresented, 25, 1, static_cast<int>(c.Message.size())),
        c.Message);
  }
  EXPECT_EQ(Errors.Reason, "");
  EXPECT_EQ(errorMessage(70), "disco C: protetto dalla scrittura");
}

// In English every numbered error says the same, its path, drive and device
// where English puts them; a long path is cut to the line as in Italian.
// The design values' failure stays Italian where it is asked for in Italian
// (the command line's JSON and batch table).
TEST_F(ErrorsTest, TheMessagesInEnglish) {
  test_support::InLanguage english(platform::Language::English);
  Errors.DeviceName = "LPT1";
  const std::vector<std::pair<int, std::string>> table = {
      {7, "OUT OF MEMORY"},
      {25, "hardware device error LPT1"},
      {27, "printer disconnected"},
      {53, "file C:\\PROG\\BOX.CNX not found"},
      {57, "i/o error"},
      {61, "not enough space on disk C:"},
      {62, "file C:\\PROG\\BOX.CNX incompatible with Canalix"},
      {64, "bad file name"},
      {67, "too many files in the current folder"},
      {68, "device LPT1 not present"},
      {70, "disk C: write-protected"},
      {71, "drive C: not accessible"},
      {76, "path C:\\PROG\\BOX.CNX does not exist"},
      {5, ""},
      {24, ""},
  };
  for (const auto& [number, message] : table) EXPECT_EQ(errorMessage(number), message) << number;

  Project.ProjectPath = "C:\\HOME\\" + std::string(90, 'D') + "\\BOX.CNX";
  for (int number : {53, 62, 76}) {
    const std::string message = errorMessage(number);
    EXPECT_EQ(message.size(), 80u) << message;
    EXPECT_NE(message.find("...DDD"), std::string::npos) << message;
    EXPECT_NE(message.find("\\BOX.CNX "), std::string::npos) << message;
  }
  EXPECT_EQ(errorMessage(53).substr(80 - 10), " not found");
  Project.ProjectPath = "C:\\" + repeat("DDDDDDDD\\", 27) + "BOXES1.CNX";
  // English leaves the path 66 cells: 63 of its end behind "...".
  EXPECT_EQ(errorMessage(64),
            "path too long ...DDDDDDD\\" + repeat("DDDDDDDD\\", 5) + "BOXES1.CNX");
  EXPECT_EQ(errorMessage(64).size(), 80u);

  EXPECT_EQ(storage::valueErrorMessage(6), "error 6 (overflow) in the project's values");
  EXPECT_EQ(storage::valueErrorMessage(11), "error 11 (division by zero) in the project's values");
  EXPECT_EQ(storage::valueErrorMessage(6, platform::Language::Italian),
            "errore 6 (overflow) nei valori del progetto");
  EXPECT_EQ(storage::valueErrorMessage(5, platform::Language::Italian),
            "errore 5 (funzione non valida) nei valori del progetto");
  EXPECT_EQ(storage::valueErrorMessage(24), "");

  // The report: the message blinks on the status line, the screen comes back.
  Project.ProjectPath = "C:\\PROG\\BOX.CNX";
  drawSomething();
  const platform::VideoMemory before = Screen;
  Project.ErrorCode = 53;
  Console.keys("x");
  reportError();
  EXPECT_EQ(test_support::textAt(Console.LastPresented, 25, 1, 80),
            "file C:\\PROG\\BOX.CNX not found" + std::string(80 - 30, ' '));
  EXPECT_EQ(Console.LastPresented.attrAt(25, 1), toolkit::textAttr(23, 0));
  EXPECT_TRUE(Screen == before);
}

// A keyboard that fails once while the first message waits for its key.
class FailingKeyboard : public platform::ScriptedConsole {
 public:
  std::string pollKey(int timeoutMs) override {
    if (Failures-- > 0) common::raiseError(Err::DeviceIo);
    return ScriptedConsole::pollKey(timeoutMs);
  }
  int Failures = 1;
};

TEST_F(ErrorsTest, AnErrorWhileAMessageIsShownIsReportedInItsTurn) {
  FailingKeyboard keyboard;
  keyboard.keys("x");
  platform::setConsole(&keyboard);
  drawSomething();
  const platform::VideoMemory before = Screen;
  handleError(common::NumberedError(Err::DiskFull));
  EXPECT_EQ(Project.ErrorCode, 57);
  std::string row;
  for (int c = 1; c <= 13; ++c) row += static_cast<char>(keyboard.LastPresented.charAt(25, c));
  EXPECT_EQ(row, "errore di i/o");
  EXPECT_EQ(keyboard.keysLeft(), 0u);
  EXPECT_EQ(Screen, before);
}

TEST_F(ErrorsTest, AReportThatAlwaysFailsStillEnds) {
  FailingKeyboard keyboard;
  keyboard.Failures = 1000;
  platform::setConsole(&keyboard);
  handleError(common::NumberedError(Err::DiskFull));
  EXPECT_EQ(Project.ErrorCode, 57);
  EXPECT_GT(keyboard.Failures, 900);
}

TEST_F(ErrorsTest, TheFileHandlerReportsAndEndsTheActionThere) {
  Console.keys("x");
  bool rest = false;
  EXPECT_THROW(underFileHandler([&] {
                 common::raiseError(Err::InputPastEnd);
                 rest = true;
               }),
               ReturnToMenu);
  EXPECT_FALSE(rest);
  EXPECT_EQ(Project.ErrorCode, 62);
  EXPECT_EQ(Console.keysLeft(), 0u);
  // An action that succeeds runs whole and reports nothing.
  bool done = false;
  underFileHandler([&] { done = true; });
  EXPECT_TRUE(done);
  EXPECT_EQ(Console.Polls, 1);
}

// The file handler takes every failure: memory as 7, with its message and
// its key; anything else as an error without text, neither message nor key.
// Going back to the menu and the end of a test's script are no failures.
TEST_F(ErrorsTest, TheFileHandlerTakesEveryFailure) {
  struct Case {
    const char* What;
    void (*Throw)();
    int Number;
    std::string Shown;
  };
  const Case cases[] = {
      {"no memory", [] { throw std::bad_alloc(); }, 7, "MEMORIA INSUFFICIENTE"},
      {"a library's exception", [] { throw std::out_of_range("basic_string::substr"); }, 51, ""},
      {"no exception of the library", [] { throw 42; }, 51, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    SetUp();
    Console.keys("x");
    bool rest = false;
    EXPECT_THROW(underFileHandler([&] {
                   c.Throw();
                   rest = true;
                 }),
                 ReturnToMenu);
    EXPECT_FALSE(rest);
    EXPECT_EQ(Project.ErrorCode, c.Number);
    EXPECT_EQ(Console.keysLeft(), c.Shown.empty() ? 1u : 0u);
    if (!c.Shown.empty()) {
      EXPECT_EQ(test_support::textAt(Console.LastPresented, 25, 1, 80),
                c.Shown + std::string(80 - c.Shown.size(), ' '));
    }
  }
  SetUp();
  Project.ErrorCode = 0;
  EXPECT_THROW(underFileHandler([] { returnToMenu(); }), ReturnToMenu);
  EXPECT_THROW(underFileHandler([] { throw platform::ScriptExhausted(); }),
               platform::ScriptExhausted);
  EXPECT_EQ(Project.ErrorCode, 0);
}

// Memory that runs out while a message is shown: 7, reported in its turn.
class KeyboardOutOfMemory : public platform::ScriptedConsole {
 public:
  std::string pollKey(int timeoutMs) override {
    if (Failures-- > 0) throw std::bad_alloc();
    return ScriptedConsole::pollKey(timeoutMs);
  }
  int Failures = 1;
};

TEST_F(ErrorsTest, MemoryRunningOutWhileAMessageIsShownIsReportedInItsTurn) {
  KeyboardOutOfMemory keyboard;
  keyboard.keys("x");
  platform::setConsole(&keyboard);
  handleError(common::NumberedError(Err::DiskFull));
  EXPECT_EQ(Project.ErrorCode, 7);
  EXPECT_EQ(test_support::textAt(keyboard.LastPresented, 25, 1, 21), "MEMORIA INSUFFICIENTE");
  EXPECT_EQ(keyboard.keysLeft(), 0u);
}

}  // namespace
}  // namespace shell
