#include "platform/ui/controls.h"

#include "platform/engine/field_codecs.h"

namespace zt {

void Text::describe(ClassInfo<Text>& c) {
    c.field("text", &Text::text).field("fontSize", &Text::fontSize).field("color", &Text::color);
    c.field("align", &Text::align);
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
