#pragma once
// User-interface controls. Their geometry is the owning object's transform: position is the
// centre in the parent's space, `size` the rectangle's extent.
#include <string>
#include <vector>

#include "platform/engine/action.h"
#include "platform/engine/behaviour.h"

namespace zt {

class Text : public Component {
public:
    static constexpr const char* kTypeName = "Text";
    std::string text;
    float fontSize = 32;
    std::string color = "#222222";
    std::string align = "center";  // left, center, right
    std::string key;               // a key of the text tables: `text` is its text in the player's language
    Outcome<> readTexts(const Texts& texts, std::string_view language) override;
    static constexpr float kMaxFontSize = 400;  // stage pixels; the stage is 720 wide
    static void describe(ClassInfo<Text>& c);
    // fontSize: a whole number of pixels, 1 ... kMaxFontSize.
    Outcome<> checkContent() const override;
};

class Image : public Component {
public:
    static constexpr const char* kTypeName = "Image";
    std::string sprite;  // picture by resource path, e.g. "BtnImg/Awake"; empty: plain colour
    std::string color = "#ffffff";
    float fillAmount = 1;         // 0..1, drawn from the bottom up
    bool fillHorizontal = false;  // a bar: the fill shortens it towards its left end instead
    int order = 0;
    static void describe(ClassInfo<Image>& c);
};

class Button : public Component {
public:
    static constexpr const char* kTypeName = "Button";
    bool interactable = true;
    std::vector<Action> onClick;
    static void describe(ClassInfo<Button>& c);
};

class InputField : public Component {
public:
    static constexpr const char* kTypeName = "InputField";
    std::string text;
    std::string placeholder;
    std::string placeholderKey;  // a key of the text tables for `placeholder`
    bool interactable = true;
    std::vector<Action> onEndEdit;
    Outcome<> readTexts(const Texts& texts, std::string_view language) override;
    static void describe(ClassInfo<InputField>& c);
};

class Slider : public Component {
public:
    static constexpr const char* kTypeName = "Slider";
    float value = 0, minValue = 0, maxValue = 1;
    bool interactable = true;
    void set(float v) { value = v < minValue ? minValue : (v > maxValue ? maxValue : v); }
    static void describe(ClassInfo<Slider>& c);
};

class ScrollView : public Component {
public:
    static constexpr const char* kTypeName = "ScrollView";
    bool scrolling = true;     // the player may drag the content
    Ref<SceneObject> content;  // the moving child
    Vec2 scroll;               // current offset of the content
    static void describe(ClassInfo<ScrollView>& c);
};

}  // namespace zt
