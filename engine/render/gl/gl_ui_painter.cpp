/*
 * Turns the interface's draw list into one flat list of triangles on the CPU, then draws it in as
 * few calls as the clipping allows. draw() walks the items in order, has appendImage and
 * appendText add their vertices to vertices_, turns them about the pivot, and adds the overlay
 * labels last. Batches only record which stretch of vertices_ shares a clip, so the list is
 * uploaded once and drawn in order, later triangles covering earlier ones. init() must have
 * succeeded first, with a GL context current; without a program draw() does nothing.
 */
#include "render/gl/gl_ui_painter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <glm/glm.hpp>

#include "render/gl/gl_shaders.h"
#include "ui/image.h"
#include "ui/text.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// The corner of the rectangle met by the ray from its centre at `angle` (radians).
glm::vec2 edgePoint(const Rect& rect, float angle) {
  // The ray leaves through whichever side it reaches first, so the shorter of the two distances
  // counts. A direction almost parallel to an axis gets a huge distance instead of a division by
  // zero: in a 40 by 20 rectangle, angle 0 gives tx 20 and ty 1e30, a point 20 right of the
  // centre.
  const glm::vec2 half(rect.width * 0.5f, rect.height * 0.5f);
  const glm::vec2 dir(std::cos(angle), std::sin(angle));
  const float tx = std::abs(dir.x) > 1e-6f ? half.x / std::abs(dir.x) : 1e30f;
  const float ty = std::abs(dir.y) > 1e-6f ? half.y / std::abs(dir.y) : 1e30f;
  return rect.center() + dir * std::min(tx, ty);
}

// Radial fill: the start angle of each origin edge (Bottom, Right, Top, Left).
float radialStart(Image::FillOrigin origin) {
  // Angles run counter-clockwise from the right with y pointing up, as edgePoint and the corner
  // angles in appendImage take them.
  switch (origin) {
    case Image::FillOrigin::Right:
      return 0.0f;
    case Image::FillOrigin::Top:
      return kPi * 0.5f;
    case Image::FillOrigin::Left:
      return kPi;
    case Image::FillOrigin::Bottom:
    default:
      return -kPi * 0.5f;
  }
}

// The interface's built-in sprites are drawn as shapes; any other name is a plain rectangle.
GlUiShape shapeOf(const std::string& sprite) {
  if (sprite == "dot") return GlUiShape::Dot;
  if (sprite == "ring") return GlUiShape::Ring;
  if (sprite == "star") return GlUiShape::Star;
  if (sprite == "button") return GlUiShape::Button;
  if (sprite == "scope") return GlUiShape::Scope;
  return GlUiShape::Plain;
}

}  // namespace

GlUiPainter::~GlUiPainter() {
  if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
  if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
}

bool GlUiPainter::init(const std::string& fontPath) {
  // Nothing is made before the program builds, so after a failure both ids stay 0 and the
  // destructor skips them.
  if (!program_.build("interface", gl_shaders::kUiVertex, gl_shaders::kUiFragment)) return false;
  font_.load(fontPath);
  glGenVertexArrays(1, &vertexArray_);
  glGenBuffers(1, &vertexBuffer_);
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  // The vertex array records the buffer bound at each glVertexAttribPointer call, so the buffer
  // has to be bound before these. Offsets come from GlUiVertex; a change to its fields must be
  // matched here and in the vertex lambda of appendImage.
  const auto stride = GLsizei(sizeof(GlUiVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(GlUiVertex, r)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(GlUiVertex, u)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(GlUiVertex, shape)));
  glBindVertexArray(0);
  return true;
}

void GlUiPainter::appendImage(const UiDrawItem& item, std::vector<GlUiVertex>& out) const {
  const Image& image = *item.image;
  const Rect& r = item.rect;
  // Also guards the divisions by width and height below.
  if (r.width <= 0.0f || r.height <= 0.0f) return;
  const glm::vec4 c = item.color;
  const float shape = float(shapeOf(image.sprite));
  const float aspect = r.width / r.height;
  // The texture coordinates are measured over the whole rectangle, not over the piece drawn, so a
  // partial fill cuts the shape off instead of squeezing it: with half of a 100 wide image filled
  // from the left, the right edge gets u = 0.5.
  auto vertex = [&](glm::vec2 p) {
    return GlUiVertex{
        p.x, p.y, c.r, c.g, c.b, c.a, (p.x - r.x) / r.width, (p.y - r.y) / r.height, shape, aspect};
  };
  auto quad = [&](const Rect& q) {
    const GlUiVertex a = vertex({q.x, q.y});
    const GlUiVertex b = vertex({q.x + q.width, q.y});
    const GlUiVertex cc = vertex({q.x + q.width, q.y + q.height});
    const GlUiVertex d = vertex({q.x, q.y + q.height});
    out.insert(out.end(), {a, b, cc, a, cc, d});
  };
  const float amount = image.type == Image::Type::Filled ? image.fillAmount() : 1.0f;
  if (amount <= 0.0f) return;
  // A full fill looks the same by every method, so two triangles replace the strip or fan.
  if (image.type != Image::Type::Filled || amount >= 1.0f) {
    quad(r);
    return;
  }
  switch (image.fillMethod) {
    case Image::FillMethod::Horizontal: {
      // A fill from the right keeps its right edge in place: 200 wide at 0.25 gives a strip 50
      // wide starting at x + 150.
      const float w = r.width * amount;
      quad(image.fillOrigin == Image::FillOrigin::Right ? Rect{r.x + r.width - w, r.y, w, r.height}
                                                        : Rect{r.x, r.y, w, r.height});
      break;
    }
    case Image::FillMethod::Vertical: {
      const float h = r.height * amount;
      quad(image.fillOrigin == Image::FillOrigin::Top ? Rect{r.x, r.y + r.height - h, r.width, h}
                                                      : Rect{r.x, r.y, r.width, h});
      break;
    }
    case Image::FillMethod::Radial360: {
      // A fan from the centre through the start, every corner swept past, and the end: the
      // rectangle's edges are straight between corners, so the fan covers exactly the swept part.
      const float start = radialStart(image.fillOrigin);
      // Negative is clockwise, since angles grow counter-clockwise: a quarter filled clockwise
      // from the top sweeps from 90 degrees to 0.
      const float sweep = amount * 2.0f * kPi * (image.fillClockwise ? -1.0f : 1.0f);
      std::vector<float> angles{start};
      const float cornerAngles[] = {std::atan2(r.height, r.width), std::atan2(r.height, -r.width),
                                    std::atan2(-r.height, -r.width),
                                    std::atan2(-r.height, r.width)};
      std::vector<float> inside;
      for (float corner : cornerAngles) {
        // Distance of the corner along the sweep, in [0, 2 pi).
        float along = image.fillClockwise ? start - corner : corner - start;
        // fmod keeps the sign of its first argument, so one call could leave a negative distance;
        // adding a full turn and reducing again brings -45 degrees to 315.
        along = std::fmod(std::fmod(along, 2.0f * kPi) + 2.0f * kPi, 2.0f * kPi);
        // Corners exactly at the start or past the end are left out; the start and end points are
        // added on their own.
        if (along > 0.0f && along < std::abs(sweep)) inside.push_back(along);
      }
      // The fan needs its points in sweep order, while the corners are listed from the right. For
      // a square half filled clockwise from the top, the corners at 45 and -45 degrees lie 45 and
      // 135 along the sweep, so the angles become 90, 45, -45, -90: three triangles covering the
      // right half.
      std::sort(inside.begin(), inside.end());
      for (float along : inside) angles.push_back(start + (image.fillClockwise ? -along : along));
      angles.push_back(start + sweep);
      const GlUiVertex centre = vertex(r.center());
      for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
        out.insert(out.end(),
                   {centre, vertex(edgePoint(r, angles[i])), vertex(edgePoint(r, angles[i + 1]))});
      }
      break;
    }
  }
}

void GlUiPainter::appendText(const UiDrawItem& item, std::vector<GlUiVertex>& out) const {
  const Text& text = *item.text;
  const std::vector<TextRun> runs = text.runs();
  if (text.outline > 0.0f) {
    // The rim: the glyphs in the outline colour, shifted round the eight points of the
    // compass, under the label itself.
    const float width = text.outline * item.scale;
    // The rim fades with its label: an outline alpha of 0.5 on an item at 0.5 gives 0.25.
    const float rim[4] = {text.outlineColor.r, text.outlineColor.g, text.outlineColor.b,
                          text.outlineColor.a * item.color.a};
    // Each shift lays the whole text out again, so an outlined label costs nine layouts. The rim
    // goes into the list first, which is what puts it under the label.
    for (int dx = -1; dx <= 1; ++dx) {
      for (int dy = -1; dy <= 1; ++dy) {
        if (dx == 0 && dy == 0) continue;
        Rect shifted = item.rect;
        shifted.x += float(dx) * width;
        shifted.y += float(dy) * width;
        font_.layout(runs, item.scale, shifted, text.alignment, text.wrap, rim, out);
      }
    }
  }
  const float color[4] = {item.color.r, item.color.g, item.color.b, item.color.a};
  font_.layout(runs, item.scale, item.rect, text.alignment, text.wrap, color, out);
}

int GlUiPainter::draw(const std::vector<UiDrawItem>& items, const std::vector<OverlayLabel>& labels,
                      int width, int height) {
  if (!program_.id()) return 0;
  vertices_.clear();
  std::vector<Batch> batches;
  // Only the last batch can be joined. An unclipped item after a clipped one opens a new batch
  // even if an earlier one matches, because joining that one would change the drawing order. The
  // clip rectangle is compared only between clipped batches.
  auto openBatch = [&](bool clipped, const Rect& clip) {
    if (batches.empty() || batches.back().clipped != clipped ||
        (clipped && !(batches.back().clip == clip))) {
      batches.push_back({clipped, clip, vertices_.size(), 0});
    }
  };
  for (const UiDrawItem& item : items) {
    // Skipped before openBatch, so an invisible item does not split a batch.
    if (item.color.a <= 0.0f) continue;
    openBatch(item.clipped, item.clip);
    const std::size_t first = vertices_.size();
    if (item.image) appendImage(item, vertices_);
    if (item.text) appendText(item, vertices_);
    // Only this item's vertices, from `first` on, are turned. Their texture coordinates are
    // already set, so the shape turns with the image; the clip rectangle does not turn. Positive
    // degrees go counter-clockwise: at 90, a point 10 right of the pivot ends up 10 above it.
    if (item.rotation != 0.0f) {
      const float angle = item.rotation * kPi / 180.0f;
      const float cs = std::cos(angle);
      const float sn = std::sin(angle);
      for (std::size_t i = first; i < vertices_.size(); ++i) {
        const float dx = vertices_[i].x - item.pivot.x;
        const float dy = vertices_[i].y - item.pivot.y;
        vertices_[i].x = item.pivot.x + dx * cs - dy * sn;
        vertices_[i].y = item.pivot.y + dx * sn + dy * cs;
      }
    }
  }
  for (const OverlayLabel& label : labels) {
    if (label.style.color.a <= 0.0f) continue;
    openBatch(false, {});
    const float color[4] = {label.style.color.r, label.style.color.g, label.style.color.b,
                            label.style.color.a};
    font_.layout({{label.text, label.style.fontSize}}, 1.0f, label.bottomLeftRect(float(height)),
                 label.style.alignment, label.style.wrap, color, vertices_);
  }
  // A batch ends where the next one starts. One whose items added no vertices gets a count of 0
  // and is passed over when drawing.
  for (std::size_t i = 0; i < batches.size(); ++i) {
    const std::size_t end = i + 1 < batches.size() ? batches[i + 1].first : vertices_.size();
    batches[i].count = end - batches[i].first;
  }
  // Returns before any GL state is touched.
  if (vertices_.empty()) return 0;

  program_.use();
  glUniform2f(program_.uniform("uScreen"), float(width), float(height));
  glUniform1i(program_.uniform("uAtlas"), 0);
  glActiveTexture(GL_TEXTURE0);
  // The atlas stays bound for the whole pass, images included, so batches differ only in their
  // scissor.
  glBindTexture(GL_TEXTURE_2D, font_.texture());
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  // Alpha has its own source factor of 1 so that an opaque target stays opaque: drawing alpha 0.5
  // over 1 gives 0.5 + 0.5 = 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(GlUiVertex)), vertices_.data(),
               GL_STREAM_DRAW);
  int calls = 0;
  for (const Batch& batch : batches) {
    if (batch.count == 0) continue;
    if (batch.clipped) {
      const Rect c = batch.clip;
      glEnable(GL_SCISSOR_TEST);
      glScissor(GLint(std::floor(c.x)), GLint(std::floor(c.y)), GLsizei(std::ceil(c.width)),
                GLsizei(std::ceil(c.height)));
    } else {
      // The batch before may have left the scissor on.
      glDisable(GL_SCISSOR_TEST);
    }
    glDrawArrays(GL_TRIANGLES, GLint(batch.first), GLsizei(batch.count));
    ++calls;
  }
  // Depth testing and depth writes stay off on return; a caller that needs them turns them on
  // again, as warmUp does with the depth mask.
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  return calls;
}

}  // namespace engine
