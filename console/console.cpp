#include "console/console.hpp"

#include "number/amount_format.hpp"

namespace pokerhilfe {

Console::Console(ByteInput& input, ByteOutput& output, ScreenDevice& screen)
    : input_(input), output_(output), screen_(screen) {}

void Console::openConsoleScreen() {
  screen_.open();
}

void Console::writeText(std::string_view text) {
  output_.write(text);
}

void Console::writeAmount(double amount) {
  output_.write(formatAmount(amount).view());
}

void Console::flushOutput() {
  output_.flush();
}

void Console::finishOutput() {
  output_.finish();
}

void Console::clearScreen() {
  screen_.clear();
}

// The end of the input and input that is not a number are handled here, and only here.
//
// Once the input has ended, every later input operation reports Ended at once, without taking
// a byte or flushing. A read that finds no number because the input ended is Ended as well; a
// read that delivers its number right at the end is Delivered, and the next operation is Ended.
// A read that finds no number while the input goes on is Rejected: the rest of the line is
// thrown away, so that the caller can ask again.

bool Console::startInput() {
  if (input_.hasEnded()) return false;
  flushOutput();
  return true;
}

InputResult Console::resultOf(InputStream::Outcome outcome) {
  switch (outcome) {
    case InputStream::Outcome::Number:
      return InputResult::Delivered;
    case InputStream::Outcome::NotANumber:
      return input_.dropLine() ? InputResult::Rejected : InputResult::Ended;
    case InputStream::Outcome::End:
      break;
  }
  return InputResult::Ended;
}

InputResult Console::readChoice(MenuChoice& choice) {
  if (!startInput()) return InputResult::Ended;
  return resultOf(input_.takeWholeNumber(choice));
}

InputResult Console::readAmount(double& amount) {
  if (!startInput()) return InputResult::Ended;
  return resultOf(input_.takeDecimalNumber(amount));
}

// Each step takes one byte, whatever it is: first the byte that the last read left behind,
// normally the line end after the number, then one more, normally the line end of the empty
// line that the user types by pressing Enter.
InputResult Console::waitForEnter() {
  for (int step = 0; step < 2; ++step) {
    if (!startInput() || !input_.takeByte()) return InputResult::Ended;
  }
  return InputResult::Delivered;
}

}  // namespace pokerhilfe
