// Text helpers of the run time, on code page 437 bytes.
//
// Counts are in bytes, which are characters in code page 437. A count
// beyond the text takes or drops the whole text; a count of zero or below
// takes or drops nothing (DropLeft("abc", -1) is "abc", LeftText("abc", -1)
// is ""), so no count can fail.
//
// "Blank" means the byte 32 only: tabs, NULs and the code page's
// non-breaking blank (255) are characters like any other.
//
// UpperCase changes the ASCII letters a..z only, as UCASE$ did: accented
// letters keep their case ("già" stays "GIà" with byte 0x85), so codes and
// keys compare exactly as the DOS programs compared them.
#pragma once

#include <string>
#include <string_view>

namespace suite::basic {

// The text without its first n characters.
std::string DropLeft(std::string_view text, int n);

// The text without its last n characters.
std::string DropRight(std::string_view text, int n);

// LEFT$ and RIGHT$: the first or last n characters.
std::string LeftText(std::string_view text, int n);
std::string RightText(std::string_view text, int n);

// Removes leading and trailing blanks in place.
void TrimBlanks(std::string& text);

// The text without its trailing blanks, as RTRIM$ gives it.
std::string_view WithoutTrailingBlanks(std::string_view text);

// The text without its leading blanks, as LTRIM$ gives it.
std::string_view WithoutLeadingBlanks(std::string_view text);

// The text without blanks at either end.
std::string_view WithoutOuterBlanks(std::string_view text);

// ASCII letters to upper case, every other byte unchanged.
std::string UpperCase(std::string_view text);
constexpr char UpperCaseByte(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace suite::basic
