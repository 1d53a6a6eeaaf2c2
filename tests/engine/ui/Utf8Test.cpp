#include "engine/ui/Utf8.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

using Engine::Utf8;

struct TrimCase {
  std::string_view Text;
  std::string_view Trimmed;
};

TEST(Utf8Trim, RemovesEveryKindOfWhiteSpaceAtBothEndsOnly) {
  const TrimCase cases[] = {
      {"  Ana  ", "Ana"},
      {"\t\r\nAna\v\f", "Ana"},
      {"\u3000\u3000\u82b1\u5b50\u3000", "\u82b1\u5b50"},  // the ideographic space of CJK keyboards
      {"\u00a0Jo\u202f", "Jo"},                           // no-break spaces
      {"\u2003\u2009Li Wei\u205f\u2028", "Li Wei"},       // typographic spaces and a line separator
      {"\u0085\u1680x\u2029", "x"},
      {"a \u3000 b", "a \u3000 b"},  // inner white space stays
      {"\u3000\u00a0 \t", ""},
      {"", ""},
      {"\u200bzero\u200b", "\u200bzero\u200b"},  // a zero-width space is not white space
      {"\xff ok \xfe", "\xff ok \xfe"},          // malformed bytes are kept, not eaten
  };
  for (const TrimCase& c : cases) {
    EXPECT_EQ(Utf8::TrimWhiteSpace(c.Text), c.Trimmed) << "from \"" << c.Text << "\"";
  }
}

}  // namespace
