/*
 * Turns preference values into file text and back. Writing escapes the key characters that reading
 * gives a meaning to, so a non-empty key comes back unchanged. Reading judges each line alone: it
 * is skipped, recorded as bad by number, or stored, and a bad line does not stop the rest.
 */
#include "prefs/pref_format.h"

#include <charconv>

namespace engine {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

bool needsEscape(unsigned char c) {
  return c == '%' || c == '=' || c == '#' || c == ' ' || c < 0x20 || c == 0x7F;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool hasRawControl(std::string_view text) {
  // The loop variable must be unsigned: as a negative signed char, a UTF-8 byte would count as
  // below 0x20.
  for (unsigned char c : text) {
    if ((c < 0x20 && c != '\t') || c == 0x7F) return true;
  }
  return false;
}

}  // namespace

std::string PrefFormat::escapeKey(std::string_view key) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(key.size());
  for (unsigned char c : key) {
    if (needsEscape(c)) {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else {
      out += char(c);
    }
  }
  return out;
}

bool PrefFormat::unescapeKey(std::string_view text, std::string& key) {
  key.clear();
  key.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      key += text[i];
      continue;
    }
    // Both digits must lie inside the text: "%3D" has 2 < 3 and gives 3 * 16 + 13 = 61, which is
    // '=', while "%3" has 2 >= 2 and fails.
    if (i + 2 >= text.size()) return false;
    int high = hexDigit(text[i + 1]);
    int low = hexDigit(text[i + 2]);
    if (high < 0 || low < 0) return false;
    key += char(high * 16 + low);
    i += 2;
  }
  return true;
}

bool PrefFormat::parseValue(std::string_view text, std::int32_t& value) {
  // Hand edits write "+5" as often as "5"; from_chars takes only a minus sign.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    // Without this check "+-5" would lose its plus and be read as -5.
    if (text.empty() || text.front() < '0' || text.front() > '9') return false;
  }
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, error] = std::from_chars(text.data(), end, value);
  // Leftover text, as in "12x", and numbers outside 32 bits both fail here.
  return error == std::errc() && ptr == end;
}

std::string PrefFormat::serialize(const PrefValues& values) {
  std::string out(kHeader);
  out += '\n';
  for (const auto& [key, value] : values) {
    out += escapeKey(key);
    out += '=';
    out += std::to_string(value);
    out += '\n';
  }
  return out;
}

PrefParse PrefFormat::parse(std::string_view text) {
  PrefParse result;
  if (text.starts_with(kBom)) text.remove_prefix(kBom.size());
  std::map<std::string, int, std::less<>> firstLine;
  int lineNumber = 0;
  std::string key;
  while (!text.empty()) {
    ++lineNumber;
    std::size_t newline = text.find('\n');
    std::string_view line = text.substr(0, newline);
    // When the last line has no newline, substr has taken the rest, and dropping all of it ends
    // the loop.
    text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    std::string_view content = trim(line);
    if (content.empty() || content.front() == '#') continue;

    // The split comes before unescaping, so a%3Db=1 yields the key a=b and the value 1.
    std::size_t equals = content.find('=');
    std::int32_t value = 0;
    if (equals == std::string_view::npos || hasRawControl(content) ||
        !unescapeKey(trim(content.substr(0, equals)), key) || key.empty() ||
        !parseValue(trim(content.substr(equals + 1)), value)) {
      result.badLines.push_back(lineNumber);
      continue;
    }
    if (firstLine.contains(key)) {
      result.duplicates.emplace_back(lineNumber, key);
    } else {
      firstLine.emplace(key, lineNumber);
    }
    result.values.insert_or_assign(key, value);
  }
  return result;
}

}  // namespace engine
