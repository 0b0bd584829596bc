/*
 * Pins down how size tags turn a string into runs of text with a font size, first through the
 * parser alone and then through a text label that can switch the parsing off. Each expected run
 * pairs the visible text with its size, and text outside a tag takes the size passed in by the
 * caller.
 */
#include <gtest/gtest.h>

#include "ui/rich_text.h"
#include "ui/text.h"

namespace engine {
namespace {

struct RichCase {
  const char* text;
  std::vector<TextRun> expected;
};

TEST(RichText, SizeTagsSplitTheTextIntoRuns) {
  // Nested tags restore the enclosing size on close, hence 10, 30, 10, 20. Malformed, zero or
  // overflowing sizes and unmatched closing tags stay as literal text, while neighbouring runs of
  // equal size merge into one.
  const RichCase cases[] = {
      {"plain words", {{"plain words", 20}}},
      {"", {}},
      {"<size=15>42</size>", {{"42", 15}}},
      {"<size=35>100%</size>", {{"100%", 35}}},
      {"Loading <size=15>7</size> of 9", {{"Loading ", 20}, {"7", 15}, {" of 9", 20}}},
      {"<size=10>a<size=30>b</size>c</size>d", {{"a", 10}, {"b", 30}, {"c", 10}, {"d", 20}}},
      {"<size=12>left open", {{"left open", 12}}},
      {"stray</size> close", {{"stray</size> close", 20}}},
      {"<size=abc>x</size>", {{"<size=abc>x</size>", 20}}},
      {"<size=0>x", {{"<size=0>x", 20}}},
      {"<size=>x", {{"<size=>x", 20}}},
      {"<size=15 x", {{"<size=15 x", 20}}},
      {"<b>bold</b>", {{"<b>bold</b>", 20}}},
      {"a < b", {{"a < b", 20}}},
      {"<size=20>same</size> size", {{"same size", 20}}},
      {"two\n<size=8>lines</size>", {{"two\n", 20}, {"lines", 8}}},
      {"<size=99999999999>x", {{"<size=99999999999>x", 20}}},
  };
  for (const RichCase& c : cases) {
    EXPECT_EQ(parseRichText(c.text, 20), c.expected) << '"' << c.text << '"';
  }
}

TEST(RichText, TextLabelWithoutRichTextKeepsTagsAsWritten) {
  Text label;
  label.fontSize = 18;
  label.setText("<size=35>50%</size>");
  EXPECT_EQ(label.runs(), (std::vector<TextRun>{{"50%", 35}}));
  label.richText = false;
  EXPECT_EQ(label.runs(), (std::vector<TextRun>{{"<size=35>50%</size>", 18}}));
}

}  // namespace
}  // namespace engine
