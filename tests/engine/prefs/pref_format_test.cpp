/*
 * Pins down the text format of the preferences file in both directions. Serializing must give one
 * exact, sorted text; parsing must accept hand-edited variants, report unusable and repeated lines
 * by 1-based number, and still return the other values. The last test joins the two by sending
 * awkward keys through escaping alone and then through a whole file.
 */
#include "prefs/pref_format.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(PrefFormatTest, WritesAHeaderThenSortedKeyValueLines) {
  // The order is by byte value, so the capitals C (0x43) and U (0x55) come before the lower-case a
  // (0x61). In the last key '=' becomes %3D and '%' becomes %25, which leaves a single bare '=' on
  // the line as the separator.
  PrefValues values{{"Unlocked", 3}, {"Coins", -5}, {"a=b%", 1}};
  EXPECT_EQ(PrefFormat::serialize(values),
            "# scopehunt preferences, format 1\n"
            "Coins=-5\n"
            "Unlocked=3\n"
            "a%3Db%25=1\n");
}

struct HandEdit {
  const char* text;
  const char* key;
  std::int32_t value;
};

TEST(PrefFormatTest, ReadsTheWaysPeopleEditTheFile) {
  const std::vector<HandEdit> cases = {
      {"Coins=7", "Coins", 7},
      {"# scopehunt preferences, format 1\nCoins=7", "Coins", 7},
      {"  Coins = 7  ", "Coins", 7},
      {"Coins=+7", "Coins", 7},
      {"Coins=-0007", "Coins", -7},
      {"Coins=7\r", "Coins", 7},
      {"\xEF\xBB\xBF"
       "Coins=7",
       "Coins", 7},
      {"\tCoins\t=\t7", "Coins", 7},
      {"my key=7", "my key", 7},
      {"a%3db=7", "a=b", 7},
      {"Max=2147483647", "Max", 2147483647},
      {"Min=-2147483648", "Min", INT32_MIN},
  };
  for (const HandEdit& edit : cases) {
    // The blank line and the indented note added to each case must count neither as damage nor as
    // values, hence exactly one value below.
    PrefParse parse = PrefFormat::parse(std::string(edit.text) + "\n\n  # a note\n");
    EXPECT_FALSE(parse.damaged()) << edit.text;
    ASSERT_EQ(parse.values.size(), 1u) << edit.text;
    EXPECT_EQ(parse.values.begin()->first, edit.key) << edit.text;
    EXPECT_EQ(parse.values.begin()->second, edit.value) << edit.text;
  }
}

TEST(PrefFormatTest, FlagsEveryUnusableLineAndKeepsTheRest) {
  const std::vector<const char*> bad = {
      "Coins",
      "Coins=",
      "=5",
      " = 5",
      "Coins=1.5",
      "Coins=0x10",
      "Coins=+-3",
      "Coins=5 coins",
      "Coins=2147483648",
      "Coins=-2147483649",
      "Co%ZZins=1",
      "Coins%4=1",
      "Coins%=1",
      "Co\x01ins=1",
      "Coins=1=2",
  };
  for (const char* line : bad) {
    PrefParse parse = PrefFormat::parse(std::string("Gun1=1\n") + line + "\nGun2=1\n");
    EXPECT_EQ(parse.badLines, std::vector<int>{2}) << line;
    EXPECT_EQ(parse.values, (PrefValues{{"Gun1", 1}, {"Gun2", 1}})) << line;
  }
}

TEST(PrefFormatTest, RepeatedKeyKeepsTheLastValueAndNamesTheLine) {
  PrefParse parse = PrefFormat::parse("Coins=1\nGun1=1\nCoins=2\nCoins=3\n");
  EXPECT_EQ(parse.values.at("Coins"), 3);
  ASSERT_EQ(parse.duplicates.size(), 2u);
  EXPECT_EQ(parse.duplicates[0], (std::pair<int, std::string>{3, "Coins"}));
  EXPECT_EQ(parse.duplicates[1], (std::pair<int, std::string>{4, "Coins"}));
  EXPECT_TRUE(parse.badLines.empty());
}

TEST(PrefFormatTest, EscapedKeysReadBackExactly) {
  for (std::string key : {"plain", "%", "=", "#x", " lead", "trail ", "new\nline", "\x7f"}) {
    std::string back;
    ASSERT_TRUE(PrefFormat::unescapeKey(PrefFormat::escapeKey(key), back)) << key;
    EXPECT_EQ(back, key);
    // The whole-file trip is stricter than unescaping alone: an unescaped "#x" would read as a
    // comment, and the space of " lead" would be trimmed away.
    PrefParse parse = PrefFormat::parse(PrefFormat::serialize({{key, 1}}));
    EXPECT_EQ(parse.values, (PrefValues{{key, 1}})) << key;
  }
}

}  // namespace
}  // namespace engine
