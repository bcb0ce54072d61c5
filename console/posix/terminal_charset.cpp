#include "console/posix/terminal_charset.hpp"

#include <langinfo.h>

#include <algorithm>
#include <array>
#include <clocale>
#include <cstddef>
#include <string>

#include "console/cp850.hpp"

namespace pokerhilfe::posix {

namespace {

struct EncodedCharacter {
  std::array<char, 3> bytes{};
  std::size_t size = 0;
};

using EncodingTable = std::array<EncodedCharacter, 256>;

constexpr EncodedCharacter oneByte(unsigned value) {
  EncodedCharacter encoded;
  encoded.bytes[encoded.size++] = static_cast<char>(value);
  return encoded;
}

// UTF-8: one byte below U+0080, two below U+0800, three for the rest of the first plane, where
// every character of code page 850 lies.
constexpr EncodedCharacter utf8Of(char16_t character) {
  if (character < 0x80) return oneByte(character);
  EncodedCharacter encoded;
  if (character < 0x800) {
    encoded.bytes[encoded.size++] = static_cast<char>(0xC0 | (character >> 6));
  } else {
    encoded.bytes[encoded.size++] = static_cast<char>(0xE0 | (character >> 12));
    encoded.bytes[encoded.size++] = static_cast<char>(0x80 | ((character >> 6) & 0x3F));
  }
  encoded.bytes[encoded.size++] = static_cast<char>(0x80 | (character & 0x3F));
  return encoded;
}

constexpr unsigned kMissing = '?';

// ISO-8859-1 holds U+0000 to U+00FF, each as the byte of its number.
constexpr EncodedCharacter latin1Of(char16_t character) {
  return oneByte(character < 0x100 ? character : kMissing);
}

// ISO-8859-15 is ISO-8859-1 with eight other characters in these places (the euro sign at 0xA4,
// Š š Ž ž Œ œ Ÿ); the characters that stood there are not in it.
constexpr std::array<char16_t, 8> kReplacedInLatin9{u'¤', u'¦', u'¨', u'´', u'¸', u'¼', u'½', u'¾'};

constexpr EncodedCharacter latin9Of(char16_t character) {
  const bool replaced = std::find(kReplacedInLatin9.begin(), kReplacedInLatin9.end(), character) !=
                        kReplacedInLatin9.end();
  return replaced ? oneByte(kMissing) : latin1Of(character);
}

constexpr EncodingTable tableOf(EncodedCharacter (*encode)(char16_t)) {
  EncodingTable table{};
  for (std::size_t byte = 0; byte < table.size(); ++byte) {
    table[byte] = encode(cp850::characterOf(static_cast<unsigned char>(byte)));
  }
  return table;
}

constexpr EncodingTable kUtf8 = tableOf(utf8Of);
constexpr EncodingTable kLatin1 = tableOf(latin1Of);
constexpr EncodingTable kLatin9 = tableOf(latin9Of);

// The name in capitals, without "-" and "_": "ISO-8859-15", "iso885915" and "ISO_8859-15" are
// one name.
std::string canonical(std::string_view name) {
  std::string result;
  for (const char c : name) {
    if (c == '-' || c == '_') continue;
    result += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return result;
}

}  // namespace

TerminalCharset charsetNamed(std::string_view codeset) {
  const std::string name = canonical(codeset);
  if (name == "ISO88591") return TerminalCharset::Latin1;
  if (name == "ISO885915") return TerminalCharset::Latin9;
  return TerminalCharset::Utf8;
}

TerminalCharset charsetOfLocale() {
  // setlocale with "": the character type that LC_ALL, LC_CTYPE or LANG name. A locale that is
  // not installed leaves the C locale in place, and with it UTF-8.
  static_cast<void>(std::setlocale(LC_CTYPE, ""));  // NOLINT(concurrency-mt-unsafe): one thread
  // nl_langinfo(CODESET): the name of that locale's character set.
  return charsetNamed(::nl_langinfo(CODESET));  // NOLINT(concurrency-mt-unsafe): one thread
}

std::string_view encodeForTerminal(TerminalCharset charset, unsigned char byte) {
  const EncodingTable& table = charset == TerminalCharset::Latin1   ? kLatin1
                               : charset == TerminalCharset::Latin9 ? kLatin9
                                                                    : kUtf8;
  const EncodedCharacter& character = table[byte];
  return {character.bytes.data(), character.size};
}

}  // namespace pokerhilfe::posix
