#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The stored preferences: 32-bit integers under string keys, kept sorted so the file
// reads the same after every save.
using PrefValues = std::map<std::string, std::int32_t, std::less<>>;

// What reading a preferences file found: the valid keys and the lines that were not.
struct PrefParse {
  PrefValues values;
  // 1-based numbers of lines that are neither key=value with a 32-bit integer, nor blank,
  // nor a comment.
  std::vector<int> badLines;
  // Keys that appeared more than once (the last line wins), with the later line number.
  std::vector<std::pair<int, std::string>> duplicates;

  bool damaged() const { return !badLines.empty() || !duplicates.empty(); }
};

// Class representing the preferences file format: a first comment line naming the format,
// then one `key=value` per line. It is meant to survive hand edits, so reading ignores
// blank lines, `#` comments, spaces around key and value, CRLF line ends and a leading
// byte-order mark. In keys, '%', '=', '#', spaces and control characters are written as
// %XX; values are decimal.
class PrefFormat {
 public:
  // The first line of every file written.
  static constexpr std::string_view kHeader = "# scopehunt preferences, format 1";

  // The whole file text for these values.
  static std::string serialize(const PrefValues& values);
  // Reads a file text; never fails, it reports what it could not use.
  static PrefParse parse(std::string_view text);

  static std::string escapeKey(std::string_view key);
  // False when the text holds a malformed %XX escape.
  static bool unescapeKey(std::string_view text, std::string& key);
  // Decimal with an optional sign; false unless the whole text is a 32-bit integer.
  static bool parseValue(std::string_view text, std::int32_t& value);
};

}  // namespace engine
