#pragma once

#include <string>
#include <vector>

#include "ui/graphic.h"
#include "ui/rich_text.h"
#include "ui/text_alignment.h"

namespace engine {

// Class representing a text label: a string drawn in its rectangle in the graphic's colour,
// at a font size in pixels (canvas units before scaling), placed by its alignment. With rich
// text on, <size=N> tags change the size of what they enclose; runs() gives the pieces.
// Unlike images, labels let the pointer through unless marked as raycast targets, so a HUD
// read-out over the look area never swallows the start of an aiming drag.
class Text final : public Graphic {
  ENGINE_COMPONENT(Text)

  Text() { raycastTarget = false; }

  int fontSize = 14;
  TextAlignment alignment = TextAlignment::UpperLeft;
  bool richText = true;
  // Breaks lines at the rectangle's width; off, lines run past it.
  bool wrap = true;
  // Font file name; empty is the interface's default font.
  std::string font;
  // A rim of this width (canvas units) in `outlineColor` round every glyph, so the label
  // reads over any background, snow included; 0 draws none.
  float outline = 0.0f;
  vec4 outlineColor{0.0f, 0.0f, 0.0f, 0.85f};

  const std::string& text() const { return text_; }
  void setText(std::string text) { text_ = std::move(text); }
  // The text as runs of one font size each (one run of the whole text without rich text).
  std::vector<TextRun> runs() const;

 private:
  std::string text_;
};

}  // namespace engine
