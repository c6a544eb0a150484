#include "platform/ui/touch_input.h"

#include "platform/services/entered_text.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "platform/engine/engine.h"
#include "platform/ui/controls.h"

namespace zt {

SceneObject* TouchInput::topmostAt(const Engine& e, float x, float y) {
    std::vector<UiItem> items;
    layoutUi(e, items);
    return touchTaker(items, x, y);
}

bool TouchInput::acceptsTouch(const Engine& e) {
    // The first screen (no change yet) takes a finger at once.
    return e.sceneChanges() == 0 || e.time() - e.sceneChangedAt() >= kFreshScreenSeconds - 1e-9;
}

SceneObject* TouchInput::backControl(const Engine& e) {
    static constexpr std::string_view kWaysBack[] = {"Back", "CardBack", "Close", "No"};
    std::vector<UiItem> items;
    layoutUi(e, items);
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        SceneObject* o = it->object;
        if (!o || it->kind != UiItem::Draw || !o->get<Button>()) continue;
        if (std::find(std::begin(kWaysBack), std::end(kWaysBack), o->name()) == std::end(kWaysBack)) continue;
        // Pressable where a finger would press it: a dialogue or panel over it takes the gesture.
        if (fingerReaches(items, *o)) return o;
    }
    return nullptr;
}

TouchInput::Hit TouchInput::down(Engine& e, float x, float y) {
    // Meant for the screen before: neither a control nor the world sees it.
    if (!acceptsTouch(e)) return Hit::Nothing;
    dragScreen_ = e.sceneChanges();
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
            move(e, x, y);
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

void TouchInput::move(const Engine& e, float x, float y) {
    if (e.sceneChanges() != dragScreen_) up();  // the screen it began on has gone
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

std::string_view TouchInput::withoutKeyboardSpace(std::string_view t) {
    // ASCII white space, the no-break space (U+00A0) and the ideographic space (U+3000), which
    // phone keyboards add after a word or a suggestion.
    auto spaceAt = [](std::string_view s, size_t i) -> size_t {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == ' ' || (c >= '\t' && c <= '\r')) return 1;
        if (s.compare(i, 2, "\xC2\xA0") == 0) return 2;
        if (s.compare(i, 3, "\xE3\x80\x80") == 0) return 3;
        return 0;
    };
    for (size_t n; !t.empty() && (n = spaceAt(t, 0)) > 0;) t.remove_prefix(n);
    for (bool cut = true; cut && !t.empty();) {
        cut = false;
        for (size_t n : {size_t{1}, size_t{2}, size_t{3}})
            if (t.size() >= n && spaceAt(t, t.size() - n) == n) {
                t.remove_suffix(n);
                cut = true;
                break;
            }
    }
    return t;
}

bool TouchInput::commitText(Engine& e, SceneObject& field, const std::string& text) {
    auto* in = field.get<InputField>();
    if (!in || !field.activeInHierarchy() || !in->interactable) return false;
    // The visitor cannot see the space the keyboard put at either end; what they typed between
    // is handed over as it is (the game's answers still compare exactly).
    in->text = std::string(withoutKeyboardSpace(entered::fieldText(text)));
    Ref<Component> guard(in);
    for (size_t i = 0; guard && i < in->onEndEdit.size(); ++i) in->onEndEdit[i].run(e, &field);
    return true;
}

}  // namespace zt
