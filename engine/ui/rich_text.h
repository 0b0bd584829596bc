#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A stretch of text drawn at one font size.
struct TextRun {
  std::string text;
  int fontSize = 0;
  bool operator==(const TextRun&) const = default;
};

// Splits a text into runs by its <size=N>...</size> tags (N in pixels, may nest). Anything
// that is not a well-formed size tag, and a closing tag with nothing open, is kept as text;
// a tag left open runs to the end. Neighbouring runs of one size are merged; line breaks
// stay inside the runs.
std::vector<TextRun> parseRichText(std::string_view text, int baseFontSize);

}  // namespace engine
