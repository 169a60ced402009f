// A choice's names as the design file, velgora-cli and the settings write
// them: one table for each choice, in the order of its enum, with the
// parser and the list that a refusal gives ("a, b or c").
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

template <class Choice, std::size_t N>
struct ChoiceNames {
  // names[i] names the enum's value i.
  std::array<const char*, N> names;

  constexpr const char* Name(Choice choice) const {
    return names[static_cast<std::size_t>(choice)];
  }
  constexpr std::optional<Choice> Named(std::string_view name) const {
    for (std::size_t i = 0; i < N; ++i) {
      if (name == names[i]) {
        return static_cast<Choice>(i);
      }
    }
    return std::nullopt;
  }
  constexpr std::span<const char* const> All() const { return names; }
};

// The names as a sentence lists them, "a, b or c"; quoted, "\"a\", \"b\" or
// \"c\"".
std::string ChoiceListText(std::span<const char* const> names, bool quoted = false);

// True when specs[i].*choice is the enum's value i, which ChoiceNamesOf
// needs.
template <class Spec, std::size_t N, class Choice>
constexpr bool InChoiceOrder(const std::array<Spec, N>& specs, Choice Spec::*choice) {
  for (std::size_t i = 0; i < N; ++i) {
    if (static_cast<std::size_t>(specs[i].*choice) != i) {
      return false;
    }
  }
  return true;
}

// The names of a table of specs in the order of their enum, each with a
// `name`.
template <class Choice, class Spec, std::size_t N>
constexpr ChoiceNames<Choice, N> ChoiceNamesOf(const std::array<Spec, N>& specs) {
  ChoiceNames<Choice, N> names{};
  for (std::size_t i = 0; i < N; ++i) {
    names.names[i] = specs[i].name;
  }
  return names;
}
