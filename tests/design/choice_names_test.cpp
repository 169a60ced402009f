/*
 * Pins down the two-way mapping between enum values and their names, the joining of names into a
 * list for a sentence, and the building of a name table from an array of specs. Position carries
 * the meaning: the first name belongs to the enumerator with value 0, so the table's order must
 * follow the enum's.
 */
#include "design/choice_names.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

enum class Fruit { kApple, kPear, kPlum };
constexpr ChoiceNames<Fruit, 3> kFruitNames{{"apple", "pear", "plum"}};

TEST(ChoiceNamesTest, NamesAndParsesEachValueByItsPlace) {
  EXPECT_STREQ(kFruitNames.Name(Fruit::kApple), "apple");
  EXPECT_STREQ(kFruitNames.Name(Fruit::kPlum), "plum");
  EXPECT_EQ(kFruitNames.Named("pear"), Fruit::kPear);
  // Matching is exact: case, blanks and the empty text count as differences and give an empty
  // optional.
  for (const char* other : {"", "Pear", "pear ", "peach"}) {
    EXPECT_EQ(kFruitNames.Named(other), std::nullopt) << other;
  }
}

TEST(ChoiceNamesTest, ListsTheNamesAsASentenceDoes) {
  struct Case {
    std::vector<const char*> names;
    const char* plain;
    const char* quoted;
  };
  const Case cases[] = {
      {{"a4"}, "a4", "\"a4\""},
      {{"mm", "in"}, "mm or in", "\"mm\" or \"in\""},
      {{"along", "across", "bias"}, "along, across or bias", "\"along\", \"across\" or \"bias\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChoiceListText(c.names), c.plain);
    EXPECT_EQ(ChoiceListText(c.names, true), c.quoted);
  }
}

struct Spec {
  Fruit fruit;
  const char* name;
};

TEST(ChoiceNamesTest, ASpecTableGivesItsNamesOnlyInTheEnumsOrder) {
  constexpr std::array<Spec, 3> inOrder{
      {{Fruit::kApple, "a"}, {Fruit::kPear, "p"}, {Fruit::kPlum, "u"}}};
  constexpr std::array<Spec, 3> swapped{
      {{Fruit::kPear, "p"}, {Fruit::kApple, "a"}, {Fruit::kPlum, "u"}}};
  // Evaluated at compile time: swapped has kPear (1) at index 0, which breaks the order.
  static_assert(InChoiceOrder(inOrder, &Spec::fruit));
  static_assert(!InChoiceOrder(swapped, &Spec::fruit));
  constexpr auto names = ChoiceNamesOf<Fruit>(inOrder);
  EXPECT_STREQ(names.Name(Fruit::kPlum), "u");
}

}  // namespace
