#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace game {

// A scene data file that cannot be used; what() is the one line the player reads, naming the
// file, the entry and the problem ("levels.json: level 12: TimeCount must be between 10 and
// 3600, got 1e+20").
class DataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Class representing one entry of a scene data file while it is checked: a JSON value and
// the words that name it in a complaint ("layouts.json: layout 3: spawn"). Its job is to be
// the small vocabulary every data checker speaks: each call reads one field, insists on its
// type and range, and throws a DataError naming the field otherwise. A data file is input
// like any other, so nothing is built from it before every field has passed through here;
// fields the checks do not know are left alone, so new data can be added ahead of its check.
class DataEntry {
 public:
  // The longest text a data file may hold in one field.
  static constexpr std::size_t kLongestText = 400;

  DataEntry(const nlohmann::json& value, std::string where);

  // A required number between `min` and `max` (both included).
  double number(std::string_view key, double min, double max) const;
  // The same, or `fallback` when the key is absent.
  double number(std::string_view key, double min, double max, double fallback) const;
  // A required whole number between `min` and `max`.
  long long whole(std::string_view key, long long min, long long max) const;
  long long whole(std::string_view key, long long min, long long max, long long fallback) const;
  // An optional true or false.
  bool flag(std::string_view key, bool fallback = false) const;
  // A required text of 1 to `longest` characters.
  std::string text(std::string_view key, std::size_t longest = kLongestText) const;
  // A required text that is one of `allowed`.
  std::string choice(std::string_view key, std::initializer_list<std::string_view> allowed) const;
  // The same, or `fallback` when the key is absent.
  std::string choice(std::string_view key, std::initializer_list<std::string_view> allowed,
                     std::string_view fallback) const;
  // An RGB colour: three numbers between 0 and 1.
  void color(std::string_view key) const;
  // A list of `min` to `max` numbers, each between `low` and `high`.
  std::vector<double> numbers(std::string_view key, std::size_t min, std::size_t max, double low,
                              double high) const;
  // A required object inside this one, named "<where>: <key>".
  DataEntry object(std::string_view key) const;
  // The same, when present.
  std::optional<DataEntry> optionalObject(std::string_view key) const;
  // A list of `min` to `max` objects; `name` names entry i ("level 12").
  template <class Name>
  std::vector<DataEntry> list(std::string_view key, std::size_t min, std::size_t max,
                              Name name) const {
    const nlohmann::json& items = array(key, min, max);
    std::vector<DataEntry> entries;
    entries.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) entries.emplace_back(items[i], file_ + name(i));
    return entries;
  }

  // Exactly `count` objects named "<noun> i", each of whose "index" is its place in the list:
  // the per-level and per-layout tables are read by position, so an entry out of place is an
  // error rather than a silent swap.
  std::vector<DataEntry> indexedList(std::string_view key, std::size_t count,
                                     std::string_view noun) const;

  // Throws a DataError "<where>: <problem>".
  [[noreturn]] void fail(std::string_view problem) const;
  const std::string& where() const { return where_; }
  const nlohmann::json& value() const { return value_; }

 private:
  const nlohmann::json* field(std::string_view key) const;
  const nlohmann::json& required(std::string_view key) const;
  const nlohmann::json& array(std::string_view key, std::size_t min, std::size_t max) const;
  double checkedNumber(std::string_view key, const nlohmann::json& value, double min,
                       double max) const;

  const nlohmann::json& value_;
  std::string where_;
  // "levels.json: ", the start of every entry's name in this file.
  std::string file_;
};

// Parses the text of the data file `name`, at most `longest` bytes; throws a DataError
// naming the file and the place of a syntax error.
nlohmann::json parseDataFile(std::string_view name, std::string_view text,
                             std::size_t longest = 4u << 20);

// Reads the data file `name` in `folder` (at most `longest` bytes) as text; throws a
// DataError naming the path when it cannot be read.
std::string readDataFile(const std::string& folder, std::string_view name,
                         std::size_t longest = 4u << 20);

}  // namespace game
