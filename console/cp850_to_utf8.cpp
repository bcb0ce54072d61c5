/*
 * Turns each code page 850 byte into its UTF-8 bytes through a 256-entry table built at compile
 * time from the characters in cp850.hpp. The views that utf8OfCp850 returns point into that static
 * table, so they stay valid for the whole program.
 */
#include "console/cp850_to_utf8.hpp"

#include <array>
#include <cstddef>

#include "console/cp850.hpp"

namespace pokerhilfe {

namespace {

struct Utf8Char {
  std::array<char, 3> bytes{};
  std::size_t size = 0;
};

constexpr Utf8Char encode(char16_t character) {
  Utf8Char encoded;
  if (character < 0x80) {
    encoded.bytes[encoded.size++] = static_cast<char>(character);
  } else if (character < 0x800) {
    // A character from 0x80 to 0x7FF takes two bytes: ü, 0xFC, gives 0xC0|3 = 0xC3, then 0x80|0x3C
    // = 0xBC.
    encoded.bytes[encoded.size++] = static_cast<char>(0xC0 | (character >> 6));
    encoded.bytes[encoded.size++] = static_cast<char>(0x80 | (character & 0x3F));
  } else {
    // Box-drawing characters such as ░, 0x2591, are at 0x800 or above and take three bytes.
    encoded.bytes[encoded.size++] = static_cast<char>(0xE0 | (character >> 12));
    encoded.bytes[encoded.size++] = static_cast<char>(0x80 | ((character >> 6) & 0x3F));
    encoded.bytes[encoded.size++] = static_cast<char>(0x80 | (character & 0x3F));
  }
  return encoded;
}

constexpr std::array<Utf8Char, 256> kTable = [] {
  std::array<Utf8Char, 256> table{};
  for (std::size_t byte = 0; byte < table.size(); ++byte) {
    table[byte] = encode(cp850::characterOf(static_cast<unsigned char>(byte)));
  }
  return table;
}();

}  // namespace

std::string_view utf8OfCp850(unsigned char byte) {
  const Utf8Char& character = kTable[byte];
  return {character.bytes.data(), character.size};
}

}  // namespace pokerhilfe
