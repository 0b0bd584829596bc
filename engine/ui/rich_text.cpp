#include "ui/rich_text.h"

namespace engine {

namespace {

constexpr std::string_view kOpen = "<size=";
constexpr std::string_view kClose = "</size>";
// Sizes beyond this are taken for typing mistakes and kept as text.
constexpr int kLargestSize = 10000;

// Reads "<size=N>" at `at`; on success returns N and moves `at` past the tag.
bool readOpenTag(std::string_view text, std::size_t& at, int& size) {
  if (text.substr(at, kOpen.size()) != kOpen) return false;
  std::size_t i = at + kOpen.size();
  int value = 0;
  std::size_t digits = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    value = value * 10 + (text[i] - '0');
    if (value > kLargestSize) return false;
    ++i;
    ++digits;
  }
  if (digits == 0 || value == 0 || i >= text.size() || text[i] != '>') return false;
  size = value;
  at = i + 1;
  return true;
}

}  // namespace

std::vector<TextRun> parseRichText(std::string_view text, int baseFontSize) {
  std::vector<TextRun> runs;
  std::vector<int> sizes{baseFontSize};
  auto append = [&](char c) {
    if (runs.empty() || runs.back().fontSize != sizes.back()) runs.push_back({"", sizes.back()});
    runs.back().text.push_back(c);
  };
  std::size_t at = 0;
  while (at < text.size()) {
    if (text[at] == '<') {
      int size = 0;
      if (readOpenTag(text, at, size)) {
        sizes.push_back(size);
        continue;
      }
      if (sizes.size() > 1 && text.substr(at, kClose.size()) == kClose) {
        sizes.pop_back();
        at += kClose.size();
        continue;
      }
    }
    append(text[at]);
    ++at;
  }
  return runs;
}

}  // namespace engine
