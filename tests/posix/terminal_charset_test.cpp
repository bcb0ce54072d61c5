// A POSIX terminal's character sets: which set a locale's name selects, and the bytes of the
// program's letters in each.

#include "console/posix/terminal_charset.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#if defined(__GLIBC__)
#include <iconv.h>

#include <cerrno>
#include <cstring>
#endif

namespace pokerhilfe::posix {
namespace {

std::string_view asChars(std::u8string_view utf8) {
  return {reinterpret_cast<const char*>(utf8.data()), utf8.size()};
}

TEST(TerminalCharset, TheLocalesCodesetNamesTheSet) {
  const struct {
    std::string_view codeset;
    TerminalCharset charset;
  } cases[] = {
      {"UTF-8", TerminalCharset::Utf8},
      {"utf8", TerminalCharset::Utf8},
      {"ISO-8859-1", TerminalCharset::Latin1},
      {"ISO8859-1", TerminalCharset::Latin1},  // macOS and the BSDs
      {"iso88591", TerminalCharset::Latin1},
      {"ISO-8859-15", TerminalCharset::Latin9},
      {"ISO8859-15", TerminalCharset::Latin9},
      {"ANSI_X3.4-1968", TerminalCharset::Utf8},  // the C and POSIX locales of glibc
      {"US-ASCII", TerminalCharset::Utf8},        // ... of macOS
      {"", TerminalCharset::Utf8},
      {"KOI8-R", TerminalCharset::Utf8},  // a set the program does not write
      {"ISO-8859-150", TerminalCharset::Utf8},
  };
  for (const auto& entry : cases) {
    EXPECT_EQ(charsetNamed(entry.codeset), entry.charset) << entry.codeset;
  }
}

struct Letter {
  unsigned char cp850;
  std::u8string_view utf8;
  char latin;  // the same byte in ISO-8859-1 and ISO-8859-15
};

// Every letter of the program's texts beyond ASCII, and the capitals and ß for good measure.
const Letter kGermanLetters[] = {
    {0x84, u8"ä", '\xE4'}, {0x94, u8"ö", '\xF6'}, {0x81, u8"ü", '\xFC'}, {0x8E, u8"Ä", '\xC4'},
    {0x99, u8"Ö", '\xD6'}, {0x9A, u8"Ü", '\xDC'}, {0xE1, u8"ß", '\xDF'},
};

TEST(TerminalCharset, GermanLettersInEverySet) {
  for (const Letter& letter : kGermanLetters) {
    SCOPED_TRACE(asChars(letter.utf8));
    EXPECT_EQ(encodeForTerminal(TerminalCharset::Utf8, letter.cp850), asChars(letter.utf8));
    EXPECT_EQ(encodeForTerminal(TerminalCharset::Latin1, letter.cp850),
              std::string_view(&letter.latin, 1));
    EXPECT_EQ(encodeForTerminal(TerminalCharset::Latin9, letter.cp850),
              std::string_view(&letter.latin, 1));
  }
}

TEST(TerminalCharset, AsciiIsItselfInEverySet) {
  for (const TerminalCharset charset :
       {TerminalCharset::Utf8, TerminalCharset::Latin1, TerminalCharset::Latin9}) {
    for (unsigned byte = 0; byte < 0x80; ++byte) {
      const char c = static_cast<char>(byte);
      EXPECT_EQ(encodeForTerminal(charset, static_cast<unsigned char>(byte)),
                std::string_view(&c, 1));
    }
  }
}

TEST(TerminalCharset, CharactersASetLacksAreQuestionMarks) {
  const struct {
    TerminalCharset charset;
    unsigned char cp850;
    std::string_view bytes;
  } cases[] = {
      {TerminalCharset::Utf8, 0xC9, asChars(u8"╔")},  // three bytes in UTF-8
      {TerminalCharset::Latin1, 0xC9, "?"},           // box drawing: no Latin set has it
      {TerminalCharset::Latin1, 0xD5, "?"},           // ı, the dotless i
      {TerminalCharset::Latin1, 0xCF, "\xA4"},        // ¤, in ISO-8859-1 ...
      {TerminalCharset::Latin9, 0xCF, "?"},           // ... and where ISO-8859-15 has the euro
      {TerminalCharset::Latin1, 0xAB, "\xBD"},        // ½
      {TerminalCharset::Latin9, 0xAB, "?"},           // œ stands there
      {TerminalCharset::Latin9, 0xFF, "\xA0"},        // the no-break space is in both
  };
  for (const auto& entry : cases) {
    EXPECT_EQ(encodeForTerminal(entry.charset, entry.cp850), entry.bytes)
        << "byte 0x" << std::hex << int{entry.cp850};
  }
}

#if defined(__GLIBC__)

// The C library's own tables, through iconv; a character the target lacks is "?", as in the
// program.
std::string iconvOf(iconv_t converter, unsigned char byte) {
  char in = static_cast<char>(byte);
  char out[8] = {};
  char* inPosition = &in;
  char* outPosition = out;
  std::size_t inLeft = 1;
  std::size_t outLeft = sizeof out;
  if (iconv(converter, &inPosition, &inLeft, &outPosition, &outLeft) ==
      static_cast<std::size_t>(-1)) {
    return "?";
  }
  return std::string(out, outPosition);
}

TEST(TerminalCharset, AgreesWithTheCLibraryForEveryByteInEverySet) {
  const struct {
    const char* name;
    TerminalCharset charset;
  } sets[] = {{"UTF-8", TerminalCharset::Utf8},
              {"ISO-8859-1", TerminalCharset::Latin1},
              {"ISO-8859-15", TerminalCharset::Latin9}};
  for (const auto& set : sets) {
    SCOPED_TRACE(set.name);
    const iconv_t converter = iconv_open(set.name, "CP850");
    if (converter == reinterpret_cast<iconv_t>(-1) && errno == EINVAL) {
      // glibc loads its code page tables at run time, as gconv modules of its own version and
      // processor. A statically linked program run on another system (a cross build under
      // qemu-user) finds none of them; that says nothing about the program's own tables.
      GTEST_SKIP() << "the C library has no converter from CP850 here: its gconv modules are "
                      "missing (as for a static cross build under an emulator)";
    }
    ASSERT_NE(converter, reinterpret_cast<iconv_t>(-1)) << std::strerror(errno);
    for (unsigned byte = 0; byte < 256; ++byte) {
      SCOPED_TRACE(::testing::Message() << "byte 0x" << std::hex << byte);
      EXPECT_EQ(encodeForTerminal(set.charset, static_cast<unsigned char>(byte)),
                iconvOf(converter, static_cast<unsigned char>(byte)));
    }
    iconv_close(converter);
  }
}

#endif

}  // namespace
}  // namespace pokerhilfe::posix
