#include "design/shown_name.h"

std::string ShownName(std::string_view name) {
  const auto control = [](unsigned char c) { return c < 0x20 || c == 0x7f; };
  bool plain = true;
  for (const unsigned char c : name) {
    plain = plain && !control(c);
  }
  if (name.empty()) {
    return "''";
  }
  if (plain) {
    return std::string(name);
  }
  std::string shown = "$'";
  for (const unsigned char c : name) {
    if (c == '\n') {
      shown += "\\n";
    } else if (c == '\t') {
      shown += "\\t";
    } else if (c == '\\' || c == '\'') {
      shown += '\\';
      shown += static_cast<char>(c);
    } else if (control(c)) {
      constexpr char kOctal[] = "01234567";
      shown += '\\';
      shown += kOctal[c >> 6];
      shown += kOctal[(c >> 3) & 7];
      shown += kOctal[c & 7];
    } else {
      shown += static_cast<char>(c);
    }
  }
  return shown + "'";
}
