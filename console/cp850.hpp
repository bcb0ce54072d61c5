#pragma once
// Code page 850, the code page of a German Windows console and the one in which the program's
// texts are written: a byte below 0x80 stands for the ASCII character of its value, and the
// table below gives the characters of the others. The one table of the program: the texts are
// made from it, and the platforms turn its characters into what their console or terminal
// shows.

#include <cstddef>
#include <string_view>

namespace pokerhilfe::cp850 {

// The characters of the bytes 0x80 to 0xFF, sixteen to a row, each row labelled with the byte
// of its first character. 0xF0 is the soft hyphen and 0xFF the no-break space, written as
// escapes since they do not show.
inline constexpr std::u16string_view kUpperHalf =
    u"ÇüéâäàåçêëèïîìÄÅ"             // 0x80
    u"ÉæÆôöòûùÿÖÜø£Ø×ƒ"             // 0x90
    u"áíóúñÑªº¿®¬½¼¡«»"             // 0xA0
    u"░▒▓│┤ÁÂÀ©╣║╗╝¢¥┐"             // 0xB0
    u"└┴┬├─┼ãÃ╚╔╩╦╠═╬¤"             // 0xC0
    u"ðÐÊËÈıÍÎÏ┘┌█▄¦Ì▀"             // 0xD0
    u"ÓßÔÒõÕµþÞÚÛÙýÝ¯´"             // 0xE0
    u"\u00AD±‗¾¶§÷¸°¨·¹³²■\u00A0";  // 0xF0
static_assert(kUpperHalf.size() == 128);

// The character that `byte` stands for.
constexpr char16_t characterOf(unsigned char byte) {
  return byte < 0x80 ? char16_t{byte} : kUpperHalf[byte - 0x80];
}

// Never defined, and not constexpr: a compile-time evaluation that reaches a call of it stops,
// and the compiler's error names it. (A throw would do the same, but not where a build has
// exceptions switched off, as for WebAssembly.)
void characterNotInCodePage850();

// The byte that stands for a character beyond ASCII; a character that code page 850 lacks stops
// the compilation.
consteval unsigned char byteOf(char16_t character) {
  const std::size_t index = kUpperHalf.find(character);
  if (index == std::u16string_view::npos) characterNotInCodePage850();
  return static_cast<unsigned char>(0x80 + index);
}

}  // namespace pokerhilfe::cp850
