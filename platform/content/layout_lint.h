#pragma once
// The layout rules (platform/ui/layout_check.h) over every state a loaded scene can show: as
// loaded, after each step of each of its flowchart blocks that shows something or says a line,
// after each control's show/hide steps, and with each hidden panel shown.
#include <string>
#include <vector>

#include "platform/ui/layout_check.h"

namespace zt {

class Engine;

// Problems on the engine's active scene, each "FILE: object 'PATH': message (state)".
std::vector<std::string> lintLayout(Engine& e, const std::string& file, const PictureColour& pictureColour,
                                    const PictureIsAnimal& animal = {});

// The main colours of the named pictures, from the picture table `pictures.json` in the content
// folder (the site build draws from the same table); an empty lookup when there is none.
PictureColour pictureColours(const std::string& contentDir);
// Which of the named pictures show an animal on its own, from the same table.
PictureIsAnimal pictureAnimals(const std::string& contentDir);

}  // namespace zt
