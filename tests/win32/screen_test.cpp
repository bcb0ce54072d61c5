// The clearing of a Windows console, against the calls that it makes on a console buffer that
// records them: what is recorded at start, how many cells are blanked and with which attribute,
// and that the cursor is always put home. What the console itself does with these calls (the
// cells it sets, the window it scrolls) is tested on a real console, under Wine.

#include "console/win32/screen.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace pokerhilfe {
namespace {

// A console buffer that answers the opening with the info given (none: no console) and records
// every call as a line of text.
class RecordingConsoleBuffer final : public ConsoleBuffer {
 public:
  explicit RecordingConsoleBuffer(std::optional<ScreenBufferInfo> info) : info_(info) {}

  std::optional<ScreenBufferInfo> open() override {
    calls_.emplace_back("open");
    return info_;
  }
  void blank(std::uint32_t cells, std::uint16_t attribute) override {
    std::ostringstream call;
    call << "blank " << cells << " cells with 0x" << std::hex << attribute;
    calls_.push_back(call.str());
  }
  void putCursorHome() override { calls_.emplace_back("home"); }

  // The buffer as the user or another program changes it after the start.
  void change(std::optional<ScreenBufferInfo> info) { info_ = info; }
  const std::vector<std::string>& calls() const { return calls_; }

 private:
  std::optional<ScreenBufferInfo> info_;
  std::vector<std::string> calls_;
};

struct ClearingCase {
  const char* name;
  std::optional<ScreenBufferInfo> atStart;
  std::vector<std::string> calls;  // opening, then one clearing
};

void PrintTo(const ClearingCase& clearing, std::ostream* out) {
  *out << clearing.name;
}

class Clearing : public ::testing::TestWithParam<ClearingCase> {};

TEST_P(Clearing, BlanksTheBufferOfTheStartAndPutsTheCursorHome) {
  RecordingConsoleBuffer buffer(GetParam().atStart);
  ConsoleScreen screen(buffer);

  screen.open();
  screen.clear();

  EXPECT_EQ(buffer.calls(), GetParam().calls);
}

INSTANTIATE_TEST_SUITE_P(
    ConsoleScreen, Clearing,
    ::testing::Values(ClearingCase{"EightyByTwentyFive",
                                   ScreenBufferInfo{80, 25, 0x1F},
                                   {"open", "blank 2000 cells with 0x1f", "home"}},
                      ClearingCase{"TallBuffer",
                                   ScreenBufferInfo{120, 9001, 0x07},
                                   {"open", "blank 1080120 cells with 0x7", "home"}},
                      ClearingCase{"NoColumns", ScreenBufferInfo{0, 25, 0x07}, {"open", "home"}},
                      ClearingCase{"NoRows", ScreenBufferInfo{80, 0, 0x07}, {"open", "home"}},
                      ClearingCase{"NoCells", ScreenBufferInfo{0, 0, 0x07}, {"open", "home"}},
                      ClearingCase{"NoConsole", std::nullopt, {"open", "home"}},
                      // Only the low 8 bits, the colours and their intensity, are kept; the upper 8
                      // bits of the attribute passed are 0.
                      ClearingCase{"Attribute0x1234",
                                   ScreenBufferInfo{80, 25, 0x1234},
                                   {"open", "blank 2000 cells with 0x34", "home"}},
                      ClearingCase{"Attribute0x01F7",
                                   ScreenBufferInfo{80, 25, 0x01F7},
                                   {"open", "blank 2000 cells with 0xf7", "home"}},
                      ClearingCase{"Attribute0x8000",
                                   ScreenBufferInfo{80, 25, 0x8000},
                                   {"open", "blank 2000 cells with 0x0", "home"}},
                      ClearingCase{"Attribute0xFFFF",
                                   ScreenBufferInfo{80, 25, 0xFFFF},
                                   {"open", "blank 2000 cells with 0xff", "home"}},
                      ClearingCase{"Attribute0x4C1E",
                                   ScreenBufferInfo{80, 25, 0x4C1E},
                                   {"open", "blank 2000 cells with 0x1e", "home"}}),
    [](const ::testing::TestParamInfo<ClearingCase>& info) {
      return std::string(info.param.name);
    });

TEST(ConsoleScreen, OpeningOnlyReadsTheBuffer) {
  RecordingConsoleBuffer buffer(ScreenBufferInfo{80, 25, 0x1F});
  ConsoleScreen screen(buffer);

  screen.open();

  EXPECT_EQ(buffer.calls(), std::vector<std::string>{"open"});
}

// The size and the colours of the start stay what every clearing uses: a buffer made smaller,
// wider or recoloured later is not asked again. (The console cuts the cells off at its end.)
TEST(ConsoleScreen, EveryClearingUsesTheBufferOfTheStart) {
  RecordingConsoleBuffer buffer(ScreenBufferInfo{80, 25, 0x2A});
  ConsoleScreen screen(buffer);
  screen.open();

  for (const ScreenBufferInfo later :
       {ScreenBufferInfo{40, 10, 0x4E}, ScreenBufferInfo{100, 25, 0x2A},
        ScreenBufferInfo{160, 30, 0x07}}) {
    buffer.change(later);
    screen.clear();
  }

  const std::vector<std::string> expected = {
      "open", "blank 2000 cells with 0x2a", "home", "blank 2000 cells with 0x2a",
      "home", "blank 2000 cells with 0x2a", "home"};
  EXPECT_EQ(buffer.calls(), expected);
}

TEST(ConsoleScreen, WithoutAConsoleEveryClearingOnlyPutsTheCursorHome) {
  RecordingConsoleBuffer buffer(std::nullopt);
  ConsoleScreen screen(buffer);
  screen.open();

  screen.clear();
  screen.clear();

  EXPECT_EQ(buffer.calls(), (std::vector<std::string>{"open", "home", "home"}));
}

}  // namespace
}  // namespace pokerhilfe
