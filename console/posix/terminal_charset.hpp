#pragma once
// The character set of a POSIX terminal, as its locale names it, and the program's code page 850
// bytes in that set: what the terminal needs to show the texts with the letters a Windows
// console shows.

#include <string_view>

namespace pokerhilfe::posix {

enum class TerminalCharset { Utf8, Latin1, Latin9 };

// The set that a locale's CODESET names ("UTF-8", "ISO-8859-1", "ISO-8859-15", also spelt
// "ISO8859-15" and the like). The C and POSIX locales name ASCII: a terminal whose user set no
// locale almost always shows UTF-8, so they get UTF-8, and so does every set the program does
// not write.
TerminalCharset charsetNamed(std::string_view codeset);

// The set of the terminal, from the locale's character type (LC_CTYPE) in the environment.
// Sets LC_CTYPE from the environment and touches no other category: numbers are read and
// written as before.
TerminalCharset charsetOfLocale();

// The bytes of the character that the code page 850 `byte` stands for, in `charset`: one to
// three. A character the set lacks is written as "?"; every letter of the program's texts is in
// all three sets.
std::string_view encodeForTerminal(TerminalCharset charset, unsigned char byte);

}  // namespace pokerhilfe::posix
