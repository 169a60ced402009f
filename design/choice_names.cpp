/*
 * Builds the phrase that lists a choice's names in a message, in table order.
 */
#include "design/choice_names.h"

std::string ChoiceListText(std::span<const char* const> names, bool quoted) {
  const std::string quote = quoted ? "\"" : "";
  std::string list;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) {
      // Two names have no comma: "a or b".
      list += i + 1 == names.size() ? " or " : ", ";
    }
    list += quote + names[i] + quote;
  }
  return list;
}
