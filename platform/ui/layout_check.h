#pragma once
// The layout rules a screen must keep, measured on the geometry the web host draws
// (platform/ui/layout.h): texts fit their rectangles, nothing leaves the stage, no control is
// covered by a later-drawn picture that would take its touches, touch targets are at least
// 44 CSS pixels on a 390-pixel-wide phone, no text runs under a control, and text contrasts
// at least 4.5:1 with what it is drawn on, a dialogue is never drawn behind another panel,
// nothing is drawn over an animal's picture; a rectangle that must keep clear of them (a small map,
// Behaviour::keepsClear) covers no text or control, shown or not; and no text, control or picture
// lies over the face of a drawn animal standing in a live AR view.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/engine.h"

namespace zt {

struct LayoutFinding {
    std::string object;  // the object's path
    std::string rule;    // "fit", "stage", "covered", "target", "under", "contrast", "clear", "face", "animal",
                         // "behind"
    std::string other;   // the object it overlaps, if any
    std::string message;
};

// A picture's main colour ("#rrggbb"), empty when not known: the background of a text on it.
using PictureColour = std::function<std::string(const std::string& sprite)>;
// Whether a picture shows an animal on its own; no text or other picture of the screen may be
// drawn over it (rule "animal"), save what belongs to it or a screen laid over the whole of it.
using PictureIsAnimal = std::function<bool(const std::string& sprite)>;

// The findings on what the engine's loaded scene shows now.
std::vector<LayoutFinding> checkLayout(const Engine& e, const PictureColour& pictureColour,
                                       const PictureIsAnimal& animal = {});

// The contrast ratio of two "#rrggbb" colours (1 to 21); 0 when either does not parse.
double contrastRatio(const std::string& a, const std::string& b);

}  // namespace zt
