/*
 * Turns the frame's pointer events into calls on widgets and lists what the renderer draws. Both
 * jobs share one walk over the canvases, so the order of drawing is also the order of hit testing:
 * the last target under a point wins. A press finds its widget by that test and is then stored per
 * pointer id in `presses_`; moves and releases go to the stored widget and are not routed by
 * position again. The stored handler changes only when a scroll view takes over a drag.
 */
#include "ui/ui_system.h"

#include <algorithm>
#include <unordered_map>

#include "core/engine.h"
#include "core/screen.h"
#include "input/input_system.h"
#include "ui/canvas.h"
#include "ui/graphic.h"
#include "ui/image.h"
#include "ui/pointer_handler.h"
#include "ui/rect_transform.h"
#include "ui/scroll_rect.h"
#include "ui/selectable.h"
#include "ui/text.h"

namespace engine {

// What one walk over the canvases needs to know besides the hierarchy.
struct UiSystem::WalkContext {
  vec2 screen{0.0f};
  // Viewport objects of active scroll views, and the screen rectangles they clip to.
  std::unordered_map<std::uint64_t, Rect> viewports;
  // Graphics tinted by a widget, and the tint of that widget's current look.
  std::unordered_map<std::uint64_t, vec4> tints;
  // Null for a hit test: the walk then builds no draw items and the tints are not gathered.
  std::vector<UiDrawItem>* draw = nullptr;
};

namespace {

PointerHandler* asHandler(Component* component) {
  return componentAs<PointerHandler>(component);
}

// The nearest handler on `object` or its parents that takes a press now.
Component* handlerFrom(GameObject& object) {
  // Starts at the object itself, so a press on a button's label climbs to the button. Handlers
  // that are disabled or refuse the press are passed over and the climb goes on.
  for (Transform* at = object.transform(); at; at = at->parent()) {
    for (const auto& component : at->gameObject()->components()) {
      PointerHandler* handler = asHandler(component.get());
      if (handler && component->isActiveAndEnabled() && handler->acceptsPress()) {
        return component.get();
      }
    }
  }
  return nullptr;
}

// The nearest widget above `component`'s object that takes over presses that drag.
Component* claimingAncestor(const Component& component) {
  // Starts at the parent: a handler on the component's own object cannot claim the drag.
  for (Transform* at = component.transform()->parent(); at; at = at->parent()) {
    for (const auto& candidate : at->gameObject()->components()) {
      PointerHandler* handler = asHandler(candidate.get());
      if (handler && candidate->isActiveAndEnabled() && handler->takesChildDrags() &&
          handler->acceptsPress()) {
        return candidate.get();
      }
    }
  }
  return nullptr;
}

bool hasCanvasAbove(const GameObject& object) {
  for (Transform* at = object.transform()->parent(); at; at = at->parent()) {
    if (at->gameObject()->getComponent<Canvas>()) return true;
  }
  return false;
}

}  // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine) {
  // Widgets route the events the input system took this frame, so it must step first.
  InputSystem::of(engine);
}

UiSystem& UiSystem::of(Engine& engine) {
  if (UiSystem* existing = engine.system<UiSystem>()) return *existing;
  return engine.addSystem<UiSystem>(engine);
}

UiSystem& UiSystem::current() {
  return of(Engine::current());
}

vec2 UiSystem::screenSize() {
  return vec2(float(Screen::width()), float(Screen::height()));
}

void UiSystem::processInput() {
  // Labels last from one call of this to the next, so they must be added again each frame.
  overlay_.clear();
  // A copy, since a widget callback may push events (they wait for the next frame anyway).
  const std::vector<InputEvent> events = InputSystem::of(engine_).frameEvents();
  // Each press and release does its own hit test, so a widget hidden by one event's callback no
  // longer catches the next event of the same frame.
  for (const InputEvent& event : events) {
    switch (event.type) {
      case InputEvent::Type::PointerDown:
        pointerDown(event.pointer, event.position);
        break;
      case InputEvent::Type::PointerMove:
        pointerMove(event.pointer, event.position);
        break;
      case InputEvent::Type::PointerUp:
        pointerUp(event.pointer, event.position);
        break;
      default:
        break;
    }
  }
}

void UiSystem::sceneUnloaded() {
  // Presses are forgotten without a cancel call; a later move or release of such a pointer finds
  // no entry and is ignored.
  presses_.clear();
}

std::vector<UiSystem::Target> UiSystem::collect(std::vector<UiDrawItem>* draw) const {
  WalkContext context;
  context.screen = screenSize();
  context.draw = draw;
  // The canvases, the scroll views' viewports and the tinting widgets come from the
  // engine's lists by type, kept between changes to the scene: a tap does not look over
  // the scene's many props again.
  std::vector<Canvas*> canvases;
  for (Canvas* canvas : engine_.findObjectsOfType<Canvas>()) {
    // A canvas under another one is reached by the outer canvas's walk; starting from it as well
    // would draw and list its contents twice.
    if (canvas->isActiveAndEnabled() && !hasCanvasAbove(*canvas->gameObject())) {
      canvases.push_back(canvas);
    }
  }
  for (ScrollRect* view : engine_.findObjectsOfType<ScrollRect>()) {
    if (!view->isActiveAndEnabled()) continue;
    if (RectTransform* viewport = view->viewportRect()) {
      // Keyed by the viewport's object, which may differ from the scroll view's own; walk() looks
      // it up by the same key.
      context.viewports[viewport->gameObject()->id().key()] = viewport->screenRect(context.screen);
    }
  }
  if (draw) {
    for (Selectable* widget : engine_.findObjectsOfType<Selectable>()) {
      if (Graphic* graphic = widget->tintedGraphic()) {
        context.tints[graphic->id().key()] = widget->tint();
      }
    }
  }
  // Stable, so canvases with equal sorting orders keep the order of the engine's list.
  std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder < b->sortingOrder;
  });

  std::vector<Target> targets;
  for (Canvas* canvas : canvases) {
    const float scale = canvas->scale(context.screen);
    walk(*canvas->gameObject(), canvas->sortingOrder, scale, false, Rect{}, context, targets);
  }
  return targets;
}

void UiSystem::walk(GameObject& object, int sortingOrder, float canvasScale, bool clipped,
                    Rect clip, const WalkContext& context, std::vector<Target>& targets) const {
  // An inactive object ends the walk for its whole subtree.
  if (!object.activeInHierarchy()) return;
  const RectTransform* layout = object.getComponent<RectTransform>();
  const bool hasRect = layout || object.getComponent<Canvas>();
  if (hasRect) {
    // A canvas without a layout of its own covers the whole screen. An object with neither draws
    // and catches nothing, but its children are still walked.
    const Rect rect = layout ? layout->screenRect(context.screen)
                             : Rect{0.0f, 0.0f, context.screen.x, context.screen.y};
    for (const auto& component : object.components()) {
      if (!component->isActiveAndEnabled()) continue;
      if (auto* graphic = componentAs<Graphic>(component.get())) {
        if (context.draw) {
          UiDrawItem item;
          item.image = dynamic_cast<const Image*>(graphic);
          item.text = dynamic_cast<const Text*>(graphic);
          item.rect = rect;
          // The layout's pivot is a fraction of the rectangle: with its minimum at (100, 50), size
          // (200, 40) and pivot (0.5, 0.5), the point is (200, 70).
          item.pivot = layout ? rect.min() + rect.size() * layout->pivot : rect.center();
          item.rotation = layout ? layout->screenRotation() : 0.0f;
          auto tint = context.tints.find(graphic->id().key());
          item.color = graphic->color * (tint == context.tints.end() ? vec4(1.0f) : tint->second);
          item.scale = layout ? layout->pixelsPerUnit(context.screen).y : canvasScale;
          item.clipped = clipped;
          item.clip = clip;
          item.sortingOrder = sortingOrder;
          // A graphic that is neither image nor text is not drawn, yet it can still be a raycast
          // target below.
          if (item.image || item.text) context.draw->push_back(item);
        }
        if (graphic->raycastTarget) targets.push_back({&object, rect, clipped, clip});
      } else if (asHandler(component.get())) {
        // Widgets catch the pointer by their own rectangle, with or without a graphic.
        targets.push_back({&object, rect, clipped, clip});
      }
    }
  }
  // Looked up after the object's own components, so a viewport clips its descendants but not its
  // own graphic. Nested scroll views clip to the overlap of their viewports.
  auto viewport = context.viewports.find(object.id().key());
  if (viewport != context.viewports.end()) {
    clip = clipped ? clip.intersect(viewport->second) : viewport->second;
    clipped = true;
  }
  for (Transform* child : object.transform()->children()) {
    walk(*child->gameObject(), sortingOrder, canvasScale, clipped, clip, context, targets);
  }
}

std::vector<UiDrawItem> UiSystem::drawList() const {
  std::vector<UiDrawItem> items;
  collect(&items);
  return items;
}

GameObject* UiSystem::raycast(vec2 position) const {
  const std::vector<Target> targets = collect(nullptr);
  // Targets are in drawing order, so the search runs from the back to meet the topmost first.
  for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
    if (it->rect.contains(position) && (!it->clipped || it->clip.contains(position))) {
      return it->object;
    }
  }
  return nullptr;
}

Component* UiSystem::handlerComponentAt(vec2 position) const {
  GameObject* hit = raycast(position);
  // Only the topmost target counts: when neither it nor its parents hold a willing handler, the
  // press is lost and does not fall through to what lies beneath.
  return hit ? handlerFrom(*hit) : nullptr;
}

PointerHandler* UiSystem::handlerAt(vec2 position) const {
  return asHandler(handlerComponentAt(position));
}

PointerHandler* UiSystem::pressedHandler(int pointer) const {
  auto it = presses_.find(pointer);
  return it == presses_.end() ? nullptr : asHandler(it->second.handler.get());
}

void UiSystem::pointerDown(int pointer, vec2 position) {
  if (auto it = presses_.find(pointer); it != presses_.end()) {
    // A release never arrived (a window that lost focus): end that press first.
    Ref<Component> stale = it->second.handler;
    presses_.erase(it);
    if (Component* component = stale.get()) asHandler(component)->onPointerCancel();
  }
  Component* component = handlerComponentAt(position);
  if (!component) return;
  // Stored before the callback, so pressedHandler() already names this widget while it handles the
  // press.
  presses_[pointer] = {Ref<Component>(component), position, position, false};
  asHandler(component)->onPointerDown({pointer, position, position, vec2(0.0f)});
}

void UiSystem::pointerMove(int pointer, vec2 position) {
  auto it = presses_.find(pointer);
  if (it == presses_.end()) return;
  Press& press = it->second;
  Component* component = press.handler.get();
  // A widget destroyed or disabled during the press loses it; only one that still exists can be
  // told.
  if (!component || !component->isActiveAndEnabled()) {
    presses_.erase(it);
    if (component) asHandler(component)->onPointerCancel();
    return;
  }
  PointerHandler* handler = asHandler(component);
  const vec2 delta = position - press.lastPosition;
  press.lastPosition = position;
  // With the default threshold of 10, a press at (100, 100) moved to (106, 108) has gone exactly
  // 10 pixels and can be claimed. Without a claiming ancestor the widget keeps the drag, and later
  // moves test again.
  if (!press.claimed && !handler->takesChildDrags() &&
      glm::length(position - press.pressPosition) >= dragThreshold_) {
    if (Component* scroller = claimingAncestor(*component)) {
      // The entry is switched before any callback runs, so the scroll view already holds the press
      // when the widget hears of the cancel.
      press.handler = scroller;
      press.claimed = true;
      const vec2 from = press.pressPosition;
      handler->onPointerCancel();
      PointerHandler* taker = asHandler(scroller);
      // The scroll view takes the whole way moved so far, so the content stays under the
      // finger.
      taker->onPointerDown({pointer, from, from, vec2(0.0f)});
      taker->onPointerDrag({pointer, position, from, position - from});
      return;
    }
  }
  handler->onPointerDrag({pointer, position, press.pressPosition, delta});
}

void UiSystem::pointerUp(int pointer, vec2 position) {
  auto it = presses_.find(pointer);
  if (it == presses_.end()) return;
  // A release at a new place is first played as a move, so the last stretch still drags and may
  // even hand the press to a scroll view. That move can also end the press, hence the second
  // lookup.
  if (position != it->second.lastPosition) {
    pointerMove(pointer, position);
    it = presses_.find(pointer);
    if (it == presses_.end()) return;
  }
  // Copied and erased before the callbacks, which then see the pointer as free.
  const Press press = it->second;
  presses_.erase(it);
  Component* component = press.handler.get();
  if (!component) return;
  PointerHandler* handler = asHandler(component);
  if (!component->isActiveAndEnabled()) {
    handler->onPointerCancel();
    return;
  }
  // Tested afresh at the release point: sliding off the widget and back still counts as over,
  // while another widget now on top does not.
  const bool over = handlerComponentAt(position) == component;
  handler->onPointerUp({pointer, position, press.pressPosition, vec2(0.0f)}, over);
}

}  // namespace engine
