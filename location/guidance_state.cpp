#include "location/guidance_state.h"

#include "platform/engine/singleton.h"
#include "platform/services/location.h"

namespace zt {

Ref<GuidanceState> GuidanceState::instance_;

GuidanceState* GuidanceState::Ins() { return findSingleton(instance_, "LoadManager Not Found"); }

GuidanceState* GuidanceState::find() {
    if (!instance_) instance_.reset(Engine::current().findFirst<GuidanceState>());
    return instance_.get();
}

void GuidanceState::update() {
    if (!gpsOn) return;
    LocationService* loc = engine().services().location;
    if (!loc) return;
    // Asked on every frame while tracking: the service takes a start while running as nothing.
    loc->start(0.1f, 0.1f);
    const LocationFix fix = loc->lastData();
    myLat = fix.latitude;
    myLon = fix.longitude;
    myFix = hasPosition(loc);
    myAccuracy = myFix ? fix.horizontalAccuracy : 0;
}

}  // namespace zt
