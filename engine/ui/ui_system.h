#pragma once

#include <unordered_map>
#include <vector>

#include "core/ref.h"
#include "core/system.h"
#include "core/transform.h"
#include "ui/overlay_label.h"
#include "ui/rect.h"
#include "ui/ui_draw_item.h"

namespace engine {

class Component;
class Engine;
class GameObject;
class PointerHandler;

// The interface module of one engine. At frame step 1, after the input system has taken the
// frame's events, it routes each pointer event in order to the widgets: a press goes to the
// topmost raycast target under it (canvases by sorting order, then hierarchy order: later is
// on top) and from there to the nearest widget on it or its parents; that widget keeps the
// press until release. So button, slider and toggle callbacks run in step 1. It also holds
// the frame's overlay labels and builds the list the renderer draws.
class UiSystem final : public EngineSystem {
 public:
  explicit UiSystem(Engine& engine);

  // The interface system of this engine, added (after its input system) on first use. Add
  // it at start-up; from inside another system's frame hook use engine.system<UiSystem>().
  static UiSystem& of(Engine& engine);
  // The running engine's interface system.
  static UiSystem& current();

  // Screen size in pixels: the process-wide Screen (set by the window, or headless).
  static vec2 screenSize();

  // How far (pixels) a press must move before a scroll view takes it over from a widget.
  float dragThreshold() const { return dragThreshold_; }
  void setDragThreshold(float pixels) { dragThreshold_ = pixels; }

  // Everything to draw this frame, back to front.
  std::vector<UiDrawItem> drawList() const;
  // The topmost raycast target under a point (pixels), or nullptr.
  GameObject* raycast(vec2 position) const;
  // The widget a press at this point would go to, or nullptr.
  PointerHandler* handlerAt(vec2 position) const;
  // The widget holding this pointer's press, or nullptr.
  PointerHandler* pressedHandler(int pointer = 0) const;

  // The overlay labels of this frame, in call order.
  const std::vector<OverlayLabel>& overlayLabels() const { return overlay_; }
  void addOverlayLabel(OverlayLabel label) { overlay_.push_back(std::move(label)); }

  void processInput() override;
  void sceneUnloaded() override;

 private:
  struct Press {
    Ref<Component> handler;
    vec2 pressPosition{0.0f};
    vec2 lastPosition{0.0f};
    // Taken over by a scroll view from the widget first pressed.
    bool claimed = false;
  };
  struct WalkContext;
  struct Target {
    GameObject* object;
    Rect rect;
    bool clipped;
    Rect clip;
  };
  // Walks the canvases in drawing order: returns the raycast targets (the last one under a
  // point is on top) and, when asked, fills the draw list.
  std::vector<Target> collect(std::vector<UiDrawItem>* draw) const;
  void walk(GameObject& object, int sortingOrder, float canvasScale, bool clipped, Rect clip,
            const WalkContext& context, std::vector<Target>& targets) const;
  Component* handlerComponentAt(vec2 position) const;
  void pointerDown(int pointer, vec2 position);
  void pointerMove(int pointer, vec2 position);
  void pointerUp(int pointer, vec2 position);

  Engine& engine_;
  float dragThreshold_ = 10.0f;
  std::unordered_map<int, Press> presses_;
  std::vector<OverlayLabel> overlay_;
};

}  // namespace engine
