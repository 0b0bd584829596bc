/*
 * Splits a label into runs, leaving tagged text to parseRichText().
 */
#include "ui/text.h"

namespace engine {

std::vector<TextRun> Text::runs() const {
  if (!richText) {
    if (text_.empty()) return {};
    return {TextRun{text_, fontSize}};
  }
  return parseRichText(text_, fontSize);
}

}  // namespace engine
