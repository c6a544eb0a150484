#include "platform/ui/touch_input.h"

#include "platform/services/entered_text.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/ui/controls.h"

namespace zt {

SceneObject* TouchInput::topmostAt(const Engine& e, float x, float y) {
    std::vector<UiItem> items;
    layoutUi(e, items);
    return touchTaker(items, x, y);
}

TouchInput::Hit TouchInput::down(Engine& e, float x, float y) {
    e.pointerDown({x, static_cast<float>(e.screenHeight()) - y});
    layoutUi(e, items_);
    SceneObject* o = touchTaker(items_, x, y);
    // The control that owns the picture or label under the finger: it or a parent of it.
    for (SceneObject* c = o; c; c = c->parent()) {
        if (c->get<Button>()) {
            // A refused press (a button not interactable) is a touch that did nothing.
            return e.queuePress(c) ? Hit::Button : Hit::Nothing;
        }
        if (auto* in = c->get<InputField>()) {
            if (!in->interactable) return Hit::Nothing;
            focus_.reset(c);
            return Hit::InputField;
        }
        if (auto* sl = c->get<Slider>()) {
            if (!sl->interactable) return Hit::Nothing;
            dragSlider_.reset(c);
            move(x, y);
            return Hit::Slider;
        }
        if (c->get<ScrollView>()) {
            dragScroll_.reset(c);
            dragLastY_ = y;
            return Hit::ScrollView;
        }
    }
    return Hit::Nothing;
}

void TouchInput::move(float x, float y) {
    if (auto* o = dragSlider_.get()) {
        auto* sl = o->get<Slider>();
        StageRect r = uiRect(*o);
        if (sl && r.w > 0) sl->set(sl->minValue + (x - r.left()) / r.w * (sl->maxValue - sl->minValue));
    } else if (auto* o = dragScroll_.get()) {
        auto* sv = o->get<ScrollView>();
        if (sv && sv->scrolling && sv->content) {
            // The content follows the finger but never uncovers the view: its top stays at or
            // above the view's top, its bottom at or below the view's bottom.
            StageRect view = uiRect(*o), content = uiRect(*sv->content);
            float want = content.cy + (y - dragLastY_);  // stage y, down
            float lo = view.cy + view.h / 2 - content.h / 2, hi = view.cy - view.h / 2 + content.h / 2;
            float cy = content.h <= view.h ? hi : std::clamp(want, lo, hi);
            float dy = content.cy - cy;  // the scene is y up
            float k = sv->content->parent() ? sv->content->parent()->worldScale().y : 1.0f;
            sv->content->local().position.y += k != 0 ? dy / k : dy;
            sv->scroll.y += dy;
        }
        dragLastY_ = y;
    }
}

void TouchInput::up() {
    dragSlider_.reset();
    dragScroll_.reset();
}

bool TouchInput::commitText(Engine& e, SceneObject& field, const std::string& text) {
    auto* in = field.get<InputField>();
    if (!in || !field.activeInHierarchy() || !in->interactable) return false;
    // A phone keyboard adds a blank after a word it completes (and some put one before): the
    // field keeps what the player meant, without the blanks at its ends.
    std::string kept = entered::fieldText(text);
    size_t first = kept.find_first_not_of(' '), last = kept.find_last_not_of(' ');
    in->text = first == std::string::npos ? std::string() : kept.substr(first, last - first + 1);
    Ref<Component> guard(in);
    for (size_t i = 0; guard && i < in->onEndEdit.size(); ++i) in->onEndEdit[i].run(e, &field);
    return true;
}

}  // namespace zt
