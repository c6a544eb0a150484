/*
 * Registers the controls' fields under their names, turns text keys into words of the player's
 * language and refuses impossible font sizes. Text and InputField resolve their keys through one
 * helper, which overwrites the shown string but keeps the key, so a later call with another
 * language replaces the words again.
 */
#include "platform/ui/controls.h"

#include <cmath>

#include "platform/engine/field_codecs.h"
#include "platform/text/texts.h"

namespace zt {

void Text::describe(ClassInfo<Text>& c) {
    c.field("text", &Text::text).field("fontSize", &Text::fontSize).field("color", &Text::color);
    c.field("align", &Text::align).field("key", &Text::key);
}

namespace {
// An empty key succeeds and leaves `out` alone, so a literal text stands. The key is checked
// against the source language, not `language`: one missing only from a translation passes, and
// `get` falls back to the source's text.
Outcome<> textOf(const Texts& texts, std::string_view language, const std::string& key, const char* field,
                 std::string& out) {
    if (key.empty()) return {};
    if (!texts.contains(Texts::kSource, key))
        return fault(std::string(field) + ": no text '" + key + "' in the text tables");
    out = texts.get(language, key);
    return {};
}
}  // namespace

Outcome<> Text::readTexts(const Texts& texts, std::string_view language) {
    return textOf(texts, language, key, "key", text);
}

Outcome<> InputField::readTexts(const Texts& texts, std::string_view language) {
    return textOf(texts, language, placeholderKey, "placeholderKey", placeholder);
}

Outcome<> Text::checkContent() const {
    // Negating the allowed range also refuses NaN, which fails every comparison; 32.5 is refused
    // because its floor is 32.
    if (!(fontSize >= 1 && fontSize <= kMaxFontSize && fontSize == std::floor(fontSize)))
        return fault("fontSize: must be a whole number of pixels, 1 ... " +
                     std::to_string(static_cast<int>(kMaxFontSize)) + ", got " + codec::numberText(fontSize));
    return {};
}

void Image::describe(ClassInfo<Image>& c) {
    c.field("sprite", &Image::sprite).field("color", &Image::color).field("fillAmount", &Image::fillAmount);
    c.field("fillHorizontal", &Image::fillHorizontal).field("order", &Image::order);
}

void Button::describe(ClassInfo<Button>& c) {
    c.field("interactable", &Button::interactable).field("onClick", &Button::onClick);
}

void InputField::describe(ClassInfo<InputField>& c) {
    c.field("text", &InputField::text).field("placeholder", &InputField::placeholder);
    c.field("placeholderKey", &InputField::placeholderKey);
    c.field("interactable", &InputField::interactable).field("onEndEdit", &InputField::onEndEdit);
}

void Slider::describe(ClassInfo<Slider>& c) {
    c.field("value", &Slider::value).field("minValue", &Slider::minValue).field("maxValue", &Slider::maxValue);
    c.field("interactable", &Slider::interactable);
}

void ScrollView::describe(ClassInfo<ScrollView>& c) {
    c.field("scrolling", &ScrollView::scrolling).field("content", &ScrollView::content);
}

}  // namespace zt
