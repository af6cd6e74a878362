// Character classes shared by the word reader and the game-file reader.
#pragma once

namespace talvik {

// The blanks that separate words, as "%s" skips them.
constexpr bool isseparator(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

constexpr bool isdecimal(int c) { return c >= '0' && c <= '9'; }

}  // namespace talvik
