/*
 * Checks that Settings::Resolve takes the first value present among flag, remote and stored, in
 * that order, and falls back to 74 when all three are empty.
 */
#include <gtest/gtest.h>

#include <optional>

#include "Settings/Precedence.h"

namespace {

using std::nullopt;

TEST(PrecedenceTest, TheFirstLayerWithAValueDecides) {
  struct Case {
    std::optional<int> flag, remote, stored;
    int expected;
  };
  const Case cases[] = {
      {30, 90, 50, 30},
      {nullopt, 90, 50, 90},
      {nullopt, nullopt, 50, 50},
      {nullopt, nullopt, nullopt, 74},
      // A zero is a value like any other.
      {0, 90, nullopt, 0},
      {nullopt, 0, 50, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Settings::Resolve(c.flag, c.remote, c.stored, 74), c.expected);
}

}  // namespace
