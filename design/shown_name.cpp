/*
 * Turns a name of arbitrary bytes into text fit to show, in the shell's $'...' form when it holds
 * control bytes or malformed UTF-8. One pass marks the bytes of well-formed characters, a second
 * looks for a byte that needs an escape, and a third writes the quoted text only if there is one.
 */
#include "design/shown_name.h"

#include <cstddef>
#include <vector>

namespace {

// For each byte, whether it belongs to a well-formed UTF-8 character (no
// overlong form, no surrogate, nothing above U+10FFFF).
std::vector<bool> Utf8Bytes(std::string_view name) {
  std::vector<bool> good(name.size(), false);
  std::size_t i = 0;
  while (i < name.size()) {
    const std::size_t length = Utf8CharacterLength(name, i);
    if (length == 0) {
      // Steps one byte, not a whole character, so E2 82 41 loses the first two bytes but keeps the
      // 41.
      ++i;
      continue;
    }
    for (std::size_t k = 0; k < length; ++k) {
      good[i + k] = true;
    }
    i += length;
  }
  return good;
}

}  // namespace

std::string ShownName(std::string_view name) {
  if (name.empty()) {
    return "''";
  }
  const std::vector<bool> utf8 = Utf8Bytes(name);
  const auto quoted = [&](std::size_t i) {
    const auto c = static_cast<unsigned char>(name[i]);
    return c < 0x20 || c == 0x7f || !utf8[i];
  };
  bool plain = true;
  for (std::size_t i = 0; i < name.size(); ++i) {
    plain = plain && !quoted(i);
  }
  // A backslash or quote alone does not lead to quoting; they are escaped only inside the quoted
  // form.
  if (plain) {
    return std::string(name);
  }
  std::string shown = "$'";
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (c == '\n') {
      shown += "\\n";
    } else if (c == '\t') {
      shown += "\\t";
    } else if (c == '\\' || c == '\'') {
      shown += '\\';
      shown += static_cast<char>(c);
    } else if (quoted(i)) {
      constexpr char kOctal[] = "01234567";
      shown += '\\';
      // Three digits each time, so a digit that follows in the name cannot join the escape: 0x1B
      // gives \033.
      shown += kOctal[c >> 6];
      shown += kOctal[(c >> 3) & 7];
      shown += kOctal[c & 7];
    } else {
      shown += static_cast<char>(c);
    }
  }
  return shown + "'";
}

// Returns 0 when no well-formed character starts at i, which must be less than the text's size.
std::size_t Utf8CharacterLength(std::string_view text, std::size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead < 0x80) {
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // After E0 a lower second byte would be an overlong form; after ED a higher one would be a
    // surrogate.
    low = lead == 0xE0 ? 0xA0 : 0x80;
    high = lead == 0xED ? 0x9F : 0xBF;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    low = lead == 0xF0 ? 0x90 : 0x80;
    high = lead == 0xF4 ? 0x8F : 0xBF;
  } else {
    return 0;
  }
  if (i + length > text.size()) {
    return 0;
  }
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[i + k]);
    // Only the second byte has the narrowed range.
    if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) {
      return 0;
    }
  }
  return length;
}
