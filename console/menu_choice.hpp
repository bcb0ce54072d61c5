#pragma once
// The answer to the menu prompt, shared by the dialogue that asks for it and the console that
// reads it.

#include <cstdint>

namespace pokerhilfe {

// 0 to 3 select a screen, every other value nothing.
using MenuChoice = std::uint32_t;

}  // namespace pokerhilfe
