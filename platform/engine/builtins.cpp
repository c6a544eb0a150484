/*
 * Enters the engine's own part classes in the class registry under the names by which content
 * refers to them, so that a call such as "Class.Operation" can find its class. The registry must
 * be filled before any content is read, because an unknown class name is a fault there.
 */
#include "platform/engine/builtins.h"

#include "platform/ar/ar_view.h"
#include "platform/ar/rig.h"
#include "platform/engine/flowchart.h"
#include "platform/engine/parts.h"
#include "platform/ui/controls.h"
#include "platform/ui/effect.h"
#include "platform/ui/language_switch.h"
#include "platform/ui/location_status.h"
#include "platform/ui/tester_only.h"

namespace zt {

void registerBuiltIns(ClassRegistry& r) {
    // The engine shows this same key when a scene change fails, so the two spellings must change
    // together.
    r.usesText("engine.sceneFailed");  // the notice of a scene that could not be opened
    r.add<Text>("Text", true);
    r.add<Image>("Image", true);
    r.add<Button>("Button", true);
    r.add<InputField>("InputField", true);
    r.add<Slider>("Slider", true);
    r.add<ScrollView>("ScrollView", true);
    r.add<AudioSource>("AudioSource", true);
    r.add<Animator>("Animator", true);
    r.add<Camera>("Camera", true);
    r.add<Renderer>("Renderer", true);
    r.add<Collider2D>("Collider2D", true);
    r.add<Body2D>("Body2D", true);
    r.add<Collider3D>("Collider3D", true);
    r.add<Flowchart>("Flowchart", true);
    r.add<ARView>("ARView", true);
    r.add<Rig>("Rig", true);
    r.add<LocationStatusLine>("LocationStatusLine", true);
    r.add<TesterOnly>("TesterOnly", true);
    r.add<Effect>("Effect", true);
    r.add<LanguageSwitch>("LanguageSwitch", true);
}

}  // namespace zt
