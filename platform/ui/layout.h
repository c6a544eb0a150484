#pragma once
// How the screen-space objects of a scene are laid out on the 720 x 1280 stage: their
// rectangles, their drawing order, and how a text breaks into lines at its font size. The web
// host draws from this, and the content check's layout rules measure the same geometry.
// Stage coordinates are pixels with the origin top left, y down.
#include <string>
#include <vector>

#include "platform/engine/engine.h"

namespace zt {

constexpr float kStageW = Engine::kStageWidth, kStageH = Engine::kStageHeight;
// The phone the layout is made for: 390 CSS pixels across show the stage's 720.
constexpr float kPhoneCssWidth = 390;
// Lines of a text are this many font sizes apart.
constexpr float kLineHeight = 1.25f;

struct StageRect {
    float cx = 0, cy = 0, w = 0, h = 0;
    float rot = 0;  // degrees, clockwise on screen
    bool contains(float x, float y) const;
    float left() const { return cx - w / 2; }
    float right() const { return cx + w / 2; }
    float top() const { return cy - h / 2; }
    float bottom() const { return cy + h / 2; }
    float area() const { return w * h; }
};
StageRect intersect(const StageRect& a, const StageRect& b);

struct UiItem {
    SceneObject* object;
    StageRect rect;
    bool dim;        // inside a control that is not interactable
    bool clipped;    // inside a scroll view
    StageRect clip;  // ... whose rectangle bounds what can be touched
    enum { Draw, ClipPush, ClipPop } kind;
};

// The screen-space (user-interface) objects in drawing order, into `out`. A live AR view's drawn
// background is left out: it is drawn apart, behind the world's pictures.
void layoutUi(const Engine& e, std::vector<UiItem>& out);
// The rectangle of a user-interface object on the stage.
StageRect uiRect(const SceneObject& o);
// Where an object is drawn: its AR view placement when it is a live AR view's content (see
// platform/ar/ar_view.h), else its user-interface rectangle.
StageRect stageRect(const Engine& e, const SceneObject& o);
struct ArPlacement;
StageRect fromPlacement(const ArPlacement& p);
// One tree's objects in drawing order, whatever else is loaded (an AR view's backdrop, drawn
// behind the world's pictures while there is no camera image).
void layoutTree(SceneObject& o, std::vector<UiItem>& out);
// The object that takes a touch at a stage point: the topmost picture or control under it (a
// bare label lets the touch through to what lies below). Its nearest control up the hierarchy
// handles the touch. Null when nothing is there.
SceneObject* touchTaker(const std::vector<UiItem>& items, float x, float y);
// What a finger put down at (x, y) lands on: `picture` is touchTaker's object; `control` is the
// button, input field, slider or scroll view it belongs to (itself or an ancestor), or null when
// the picture takes the touch without one; `taken` is false when nothing is there.
struct TouchTarget {
    bool taken = false;
    SceneObject* picture = nullptr;
    SceneObject* control = nullptr;
};
TouchTarget touchTargetAt(const std::vector<UiItem>& items, float x, float y);
// Whether a finger can press the control: it is shown and interactable, and at some point of its
// rectangle (the centre first, then a grid over it) the touch lands on it and not on a picture
// drawn over it. The point found goes to atX/atY.
bool fingerReaches(const std::vector<UiItem>& items, const SceneObject& control, float* atX = nullptr,
                   float* atY = nullptr);
// Whether a root's tree holds controls (the canvas): its pictures are screen space.
bool isUiRoot(const SceneObject& o);

// The drawn width of a text on one line at a font size (the game's font, Nanum Gothic).
float textWidth(const std::string& utf8, float fontSize);
// A text broken into the lines drawn in a box `width` wide: at spaces, and between syllables
// where a word is wider than the box. A width of 0 keeps each paragraph on one line.
std::vector<std::string> wrapText(const std::string& utf8, float fontSize, float width);
// Where a text's lines are drawn: its wrapped lines' extent, placed by its alignment in `r`.
StageRect textExtent(const std::string& utf8, float fontSize, const std::string& align, const StageRect& r);

}  // namespace zt
