/*
 * Builds and drives the screen objects for house advertisements. The three setters each pass a
 * view and their own Part to apply(), which creates the whole object tree when the first visible
 * view arrives and from then on only writes texts and active flags. State flows one way, from view
 * to objects: the close button just calls the stored callback, and the card stays up until a later
 * view hides it. The Parts hold Refs, which are tested for null before use.
 */
#include "adnet/house_ad_overlay.h"

#include "core/engine.h"
#include "core/layers.h"
#include "ui/button.h"
#include "ui/canvas.h"
#include "ui/image.h"
#include "ui/rect_transform.h"
#include "ui/text.h"

namespace engine {

namespace {

// Above every canvas the game builds.
constexpr int kSortingOrder = 1000;
constexpr vec4 kCard{0.07f, 0.09f, 0.12f, 1.0f};
constexpr vec4 kAccent{0.95f, 0.72f, 0.2f, 1.0f};

GameObject* box(GameObject* parent, const char* name, vec2 anchor, vec2 position, vec2 size) {
  GameObject* object = Engine::current().createObject(name, parent->transform());
  object->setLayer(kUiLayer);
  object->addComponent<RectTransform>()->place(anchor, position, size);
  return object;
}

Image* image(GameObject* parent, const char* name, vec2 anchor, vec2 position, vec2 size,
             vec4 color) {
  auto* image = box(parent, name, anchor, position, size)->addComponent<Image>();
  image->color = color;
  return image;
}

Text* text(GameObject* parent, const char* name, vec2 anchor, vec2 position, vec2 size,
           int fontSize, vec4 color = {1, 1, 1, 1}) {
  auto* text = box(parent, name, anchor, position, size)->addComponent<Text>();
  text->fontSize = fontSize;
  text->alignment = TextAlignment::MiddleCenter;
  text->color = color;
  return text;
}

}  // namespace

// The close button's listener calls onClose_ without testing it, and an empty std::function throws
// when called, so the caller has to pass a real one.
HouseAdOverlay::HouseAdOverlay(std::function<void()> onClose) : onClose_(std::move(onClose)) {}

// canvas_ doubles as the built flag, so later calls return at once. All three parts are made in
// one pass, whichever of them is needed first.
void HouseAdOverlay::build() {
  if (canvas_) return;
  Engine& engine = Engine::current();
  GameObject* root = engine.createObject(kCanvasName);
  root->setLayer(kUiLayer);
  auto* canvas = root->addComponent<Canvas>();
  canvas->sortingOrder = kSortingOrder;
  // The whole layout fits any screen: the card and the rectangle stay clear of the edges
  // and as small as on the reference screen.
  canvas->scaleMode = Canvas::ScaleMode::FitReference;
  canvas->referenceResolution = {1280.0f, 720.0f};
  root->addComponent<RectTransform>()->stretch();
  engine.keepOnSceneChange(root);
  canvas_ = root;

  // Anchors are fractions of the parent with y = 1 at its top, so parts hung from a top anchor
  // take a negative y to move down into view.
  const vec2 top{0.5f, 1.0f};
  const vec2 topLeft{0.0f, 1.0f};
  const vec2 centre{0.5f, 0.5f};
  const vec2 topRight{1.0f, 1.0f};

  GameObject* strip = image(root, "AdBanner", top, {0, -6}, {560, 70}, kCard)->gameObject();
  // The strip gets no note and no close object. Those Refs stay empty, and apply() skips the
  // matching fields of the view.
  banner_.root = strip;
  banner_.title = text(strip, "Title", {0.5f, 0.5f}, {0, 12}, {540, 32}, 24, kAccent);
  banner_.body = text(strip, "Body", {0.5f, 0.5f}, {0, -16}, {540, 26}, 17);
  banner_.testMark =
      text(strip, "Test", {0.0f, 1.0f}, {34, -12}, {60, 20}, 15, kAccent)->gameObject();

  GameObject* rect =
      image(root, "AdRectangle", topLeft, {12, -12}, {300, 250}, kCard)->gameObject();
  rectangle_.root = rect;
  rectangle_.title = text(rect, "Title", top, {0, -48}, {284, 64}, 26, kAccent);
  rectangle_.body = text(rect, "Body", centre, {0, -16}, {276, 100}, 19);
  rectangle_.note = text(rect, "Note", {0.5f, 0.0f}, {0, 22}, {280, 26}, 15);
  rectangle_.testMark = text(rect, "Test", topLeft, {34, -14}, {60, 22}, 16, kAccent)->gameObject();

  // Stretched over the screen: its image takes every touch that would reach the game.
  GameObject* full = engine.createObject(kFullScreenName, root->transform());
  full->setLayer(kUiLayer);
  full->addComponent<RectTransform>()->stretch();
  full->addComponent<Image>()->color = {0.0f, 0.0f, 0.0f, 0.88f};
  fullScreen_.root = full;
  GameObject* card = image(full, "Card", centre, {0, 0}, {900, 520}, kCard)->gameObject();
  fullScreen_.title = text(card, "Title", top, {0, -110}, {860, 90}, 56, kAccent);
  fullScreen_.body = text(card, "Body", centre, {0, -10}, {820, 160}, 30);
  fullScreen_.note = text(card, "Note", {0.5f, 0.0f}, {0, 50}, {820, 40}, 22);
  fullScreen_.testMark =
      text(card, "Test", topLeft, {60, -30}, {100, 36}, 26, kAccent)->gameObject();
  // The button is a child of the full-screen object, not of the card, so it sits in the screen's
  // corner and is still hidden together with the rest.
  Image* closeBackdrop =
      image(full, kCloseName, topRight, {-60, -50}, {84, 84}, {0.85f, 0.85f, 0.85f, 0.95f});
  auto* close = closeBackdrop->gameObject()->addComponent<Button>();
  close->targetGraphic = closeBackdrop;
  close->onClick.addListener([this] { onClose_(); });
  text(closeBackdrop->gameObject(), "Label", centre, {0, 0}, {84, 84}, 44, {0.1f, 0.1f, 0.1f, 1});
  fullScreen_.close = closeBackdrop->gameObject();

  // Each part starts hidden because apply() switches on only the one it was called for. Otherwise
  // the first banner would bring up an empty card that covers the game.
  strip->setActive(false);
  rect->setActive(false);
  full->setActive(false);
}

void HouseAdOverlay::apply(Part& part, const HouseAdView& view) {
  // Hiding something that was never built does nothing, so a game that shows no advertisement
  // never gets the canvas, even if it sends hidden views every frame.
  if (!view.visible && !canvas_) return;
  build();
  GameObject* root = part.root.get();
  if (!root) return;
  // A hidden part keeps its old texts; the next visible view overwrites them.
  if (!view.visible) {
    root->setActive(false);
    return;
  }
  if (Text* title = part.title.get()) title->setText(view.title);
  if (Text* body = part.body.get()) body->setText(view.body);
  if (Text* note = part.note.get()) note->setText(view.note);
  if (GameObject* mark = part.testMark.get()) {
    mark->setActive(view.test);
    if (auto* label = mark->getComponent<Text>()) label->setText("TEST");
  }
  if (GameObject* close = part.close.get()) {
    close->setActive(view.closable);
    if (auto* label = close->getComponentInChildren<Text>()) label->setText("X");
  }
  // Activated last, so the part appears with its new texts and flags already in place.
  root->setActive(true);
}

// The full-screen card is left out. Before the first build both roots are empty and the list is
// too; with one entry, nothing in the result tells which of the two it came from.
std::vector<Rect> HouseAdOverlay::bannerRects() const {
  std::vector<Rect> rects;
  for (const Part* part : {&banner_, &rectangle_}) {
    const GameObject* root = part->root.get();
    if (!root || !root->activeInHierarchy()) continue;
    if (const auto* rect = root->getComponent<RectTransform>()) rects.push_back(rect->screenRect());
  }
  return rects;
}

void HouseAdOverlay::setBanner(const HouseAdView& view) {
  apply(banner_, view);
}

void HouseAdOverlay::setRectangle(const HouseAdView& view) {
  apply(rectangle_, view);
}

void HouseAdOverlay::setFullScreen(const HouseAdView& view) {
  apply(fullScreen_, view);
}

}  // namespace engine
