/*
 * Turns a data file into checked values: readDataFile brings in the bytes, parseDataFile makes
 * JSON of them, and a DataEntry wrapped around one object hands out its fields by key. The readers
 * look a key up through field() or required(), test its type and range, and end in fail() at the
 * first problem, which throws with the entry's name in front. Entries made by object() and list()
 * carry names of their own but refer to the same parsed document, so that document has to outlive
 * them.
 */
#include "content/DataEntry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>

#include <fmt/format.h>

namespace game {

namespace {

using nlohmann::json;

// A value as the player would see it in the complaint, cut short when long.
std::string shown(const json& value) {
  // Invalid UTF-8 is replaced instead of making dump() throw in the middle of a complaint, and
  // other non-ASCII characters are escaped, so the cut below cannot split a multi-byte character.
  std::string text = value.dump(-1, ' ', true, json::error_handler_t::replace);
  // A dump of 41 characters becomes 37 plus the three dots, so the result never exceeds 40.
  if (text.size() > 40) text = text.substr(0, 37) + "...";
  return text;
}

// Keeps the name up to and including its first ": ", so "layouts.json: layout 3: spawn" gives
// "layouts.json: ". A bare "layouts.json" has no separator yet and gets one, which lets list()
// append an entry name to either.
std::string fileOf(const std::string& where) {
  const std::size_t colon = where.find(": ");
  return colon == std::string::npos ? where + ": " : where.substr(0, colon + 2);
}

}  // namespace

// The value is held by reference, not copied. The members are initialised in declaration order, so
// where_ is already filled when file_ is cut from it, and the object test sits in the body because
// fail() needs where_.
DataEntry::DataEntry(const json& value, std::string where)
    : value_(value), where_(std::move(where)), file_(fileOf(where_)) {
  if (!value_.is_object()) fail(fmt::format("must be an object, got {}", shown(value_)));
}

void DataEntry::fail(std::string_view problem) const {
  throw DataError(fmt::format("{}: {}", where_, problem));
}

// A key holding null counts as present: a fallback covers an absent key only, and a null goes on
// to the type test and fails there.
const json* DataEntry::field(std::string_view key) const {
  auto it = value_.find(key);
  return it == value_.end() ? nullptr : &*it;
}

const json& DataEntry::required(std::string_view key) const {
  const json* value = field(key);
  if (!value) fail(fmt::format("{} is missing", key));
  return *value;
}

double DataEntry::checkedNumber(std::string_view key, const json& value, double min,
                                double max) const {
  if (!value.is_number()) fail(fmt::format("{} must be a number, got {}", key, shown(value)));
  const double number = value.get<double>();
  // The finite test is needed beside the bounds because a NaN compares false with both of them and
  // would slip through.
  if (!std::isfinite(number) || number < min || number > max) {
    fail(fmt::format("{} must be between {} and {}, got {}", key, min, max, shown(value)));
  }
  return number;
}

double DataEntry::number(std::string_view key, double min, double max) const {
  return checkedNumber(key, required(key), min, max);
}

double DataEntry::number(std::string_view key, double min, double max, double fallback) const {
  const json* value = field(key);
  // The fallback is returned as given, without being held to the range.
  return value ? checkedNumber(key, *value, min, max) : fallback;
}

long long DataEntry::whole(std::string_view key, long long min, long long max) const {
  // The value is tested as a double, so 3.0 passes as whole while 3.5 is refused. Doubles hold
  // whole numbers exactly up to 2^53, which the bounds should stay within.
  const double number = checkedNumber(key, required(key), double(min), double(max));
  if (number != std::floor(number)) {
    fail(fmt::format("{} must be a whole number, got {}", key, shown(required(key))));
  }
  return static_cast<long long>(number);
}

long long DataEntry::whole(std::string_view key, long long min, long long max,
                           long long fallback) const {
  return field(key) ? whole(key, min, max) : fallback;
}

bool DataEntry::flag(std::string_view key, bool fallback) const {
  const json* value = field(key);
  if (!value) return fallback;
  if (!value->is_boolean())
    fail(fmt::format("{} must be true or false, got {}", key, shown(*value)));
  return value->get<bool>();
}

std::string DataEntry::text(std::string_view key, std::size_t longest) const {
  const json& value = required(key);
  if (!value.is_string()) fail(fmt::format("{} must be a text, got {}", key, shown(value)));
  const std::string& text = value.get_ref<const std::string&>();
  // size() counts bytes, so an accented letter in UTF-8 uses two of the allowance.
  if (text.empty() || text.size() > longest) {
    fail(fmt::format("{} must hold 1 to {} characters, got {}", key, longest, text.size()));
  }
  return text;
}

std::string DataEntry::choice(std::string_view key,
                              std::initializer_list<std::string_view> allowed) const {
  // The text rules come first: an empty or overlong value is refused before it is compared with
  // the options.
  std::string value = text(key);
  for (std::string_view option : allowed) {
    if (value == option) return value;
  }
  fail(fmt::format("{} must be one of {}, got {}", key, fmt::join(allowed, ", "),
                   shown(required(key))));
}

std::string DataEntry::choice(std::string_view key, std::initializer_list<std::string_view> allowed,
                              std::string_view fallback) const {
  if (!field(key)) return std::string(fallback);
  return choice(key, allowed);
}

const json& DataEntry::array(std::string_view key, std::size_t min, std::size_t max) const {
  const json& value = required(key);
  if (!value.is_array()) fail(fmt::format("{} must be a list, got {}", key, shown(value)));
  if (value.size() < min || value.size() > max) {
    // A fixed length reads better as one number: a colour of two values gives "must hold 3
    // entries, got 2".
    fail(min == max
             ? fmt::format("{} must hold {} entries, got {}", key, min, value.size())
             : fmt::format("{} must hold {} to {} entries, got {}", key, min, max, value.size()));
  }
  return value;
}

std::vector<double> DataEntry::numbers(std::string_view key, std::size_t min, std::size_t max,
                                       double low, double high) const {
  const json& items = array(key, min, max);
  std::vector<double> out;
  out.reserve(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    // The position becomes part of the field's name, so a bad second value is reported as
    // "color[1]".
    out.push_back(checkedNumber(fmt::format("{}[{}]", key, i), items[i], low, high));
  }
  return out;
}

void DataEntry::color(std::string_view key) const {
  // Called for its throw alone; the numbers themselves are dropped.
  numbers(key, 3, 3, 0.0, 1.0);
}

DataEntry DataEntry::object(std::string_view key) const {
  // The key is added to this entry's name, so a problem deeper down shows its whole path.
  return DataEntry(required(key), fmt::format("{}: {}", where_, key));
}

std::optional<DataEntry> DataEntry::optionalObject(std::string_view key) const {
  if (!field(key)) return std::nullopt;
  return object(key);
}

json parseDataFile(std::string_view name, std::string_view text, std::size_t longest) {
  // Tested before parsing, so an oversized text costs no parsing. This also refuses what
  // readDataFile stopped reading early, since that text is already past the limit.
  if (text.size() > longest) {
    throw DataError(fmt::format("{}: {} bytes is more than a data file may hold ({})", name,
                                text.size(), longest));
  }
  try {
    return json::parse(text);
  } catch (const json::exception& error) {
    // A syntax error or a number too large for any type ("1e400"). The library's text
    // starts with its own tag; the player needs the place and the cause.
    std::string what = error.what();
    // Drops everything through the first "] ", turning "[json.exception.parse_error.101] parse
    // error at ..." into "parse error at ...".
    if (const std::size_t tag = what.find("] "); tag != std::string::npos) what.erase(0, tag + 2);
    throw DataError(fmt::format("{}: not valid JSON: {}", name, what));
  }
}

std::string readDataFile(const std::string& folder, std::string_view name, std::size_t longest) {
  const std::string path = fmt::format("{}/{}", folder, name);
  // Non-blocking, so a FIFO in the file's place is refused rather than waited on for ever.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    throw DataError(
        fmt::format("cannot read the game data file {}: {}", path, std::strerror(errno)));
  }
  struct stat info {};
  // Asks the open descriptor rather than the path, so the file examined is the one read below even
  // if the path is replaced meanwhile. A folder can be opened for reading too, and is turned away
  // here.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    throw DataError(fmt::format("cannot read the game data file {}: not a plain file", path));
  }
  std::string text;
  char buffer[65536];
  while (true) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    // A read interrupted by a signal has failed without reading anything and is simply tried
    // again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      // close() may overwrite errno, so the cause is saved before it.
      const int code = errno;
      ::close(fd);
      throw DataError(
          fmt::format("cannot read the game data file {}: {}", path, std::strerror(code)));
    }
    if (got == 0) break;
    text.append(buffer, std::size_t(got));
    // Past the limit is refused by the parser; reading on would only spend memory.
    if (text.size() > longest) break;
  }
  ::close(fd);
  return text;
}

std::vector<DataEntry> DataEntry::indexedList(std::string_view key, std::size_t count,
                                              std::string_view noun) const {
  // Passing count as both bounds makes a missing or surplus entry fail before any index is looked
  // at.
  auto entries =
      list(key, count, count, [noun](std::size_t i) { return fmt::format("{} {}", noun, i); });
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // With two entries both claiming index 3, the one at place 4 fails with "index must be 4"; an
    // index outside the list is refused by whole() first.
    if (entries[i].whole("index", 0, (long long)count - 1) != (long long)i) {
      entries[i].fail(fmt::format("index must be {}, its place in the list", i));
    }
  }
  return entries;
}

}  // namespace game
