/*
 * Turns the state of the location, compass and network services into a short message, and shows or
 * hides scene objects to match. Each update() reads the services afresh through engine(), so
 * nothing carries over between frames except the scratch_ buffer. compose() builds the text for
 * both update() and status(), so the two agree on the wording.
 */
#include "platform/ui/location_status.h"

#include <cmath>
#include <cstdio>

#include "platform/engine/content_check.h"
#include "platform/engine/engine.h"
#include "platform/engine/field_codecs.h"
#include "platform/services/device.h"
#include "platform/services/location.h"
#include "platform/ui/controls.h"

namespace zt {

bool LocationStatusLine::hasPosition() const { return zt::hasPosition(engine().services().location); }

bool LocationStatusLine::needleCanPoint() const {
    const Compass* c = engine().services().compass;
    return hasPosition() && c && c->available();
}

std::string LocationStatusLine::status() const {
    std::string out;
    compose(out);
    return out;
}

// Written into `out` without a new allocation once it has grown: the guidance runs every frame.
void LocationStatusLine::compose(std::string& out) const {
    // clear() empties the string but in practice keeps its capacity, which is what makes reusing
    // scratch_ worthwhile.
    out.clear();
    auto add = [&out](const char* s) {
        if (!out.empty()) out += '\n';
        out += s;
    };
    // At most one location message is added, the first that applies; compass and network lines may
    // follow, giving up to three lines. A null location service counts as refused.
    const LocationService* loc = engine().services().location;
    if (!loc || !loc->isEnabledByUser()) {
        add(kRefused);
    } else {
        const FixReport r = loc->report();
        const LocationStatus s = loc->status();
        if (s == LocationStatus::Failed) {
            add(kFailed);
        } else if (r.any && r.accuracy > poorAccuracy && (r.inaccurate || s == LocationStatus::Running)) {
            // With poorAccuracy at 20, a reported 34.6 m prints as 35, while exactly 20 m is not
            // told. A kPoor text over 255 bytes would be cut here, perhaps inside a Korean
            // character.
            char text[256];
            std::snprintf(text, sizeof text, kPoor, static_cast<int>(std::lround(r.accuracy)));
            add(text);
        } else if (s != LocationStatus::Running) {
            add(kWaiting);
        }
    }
    // A missing compass service counts as no compass, whereas a missing network service below adds
    // nothing.
    const Compass* c = engine().services().compass;
    if (needsCompass && (!c || !c->available())) add(kNoCompass);
    const Network* net = engine().services().network;
    if (net && net->reachability() == Reachability::NotReachable) add(kOffline);
}

void LocationStatusLine::update() {
    const bool position = hasPosition();
    // Hidden without a position, shown again when it comes (the guidance does not toggle these).
    for (auto& o : whileNoPosition)
        if (SceneObject* p = o.get(); p && p->activeSelf() != position) p->setActive(position);
    const bool points = needleCanPoint();
    if (SceneObject* n = needle.get(); n && n->activeSelf() != points) n->setActive(points);
    if (SceneObject* note = needleNote.get()) {
        const bool show = needsCompass && !points;
        // The reason is written before the note is activated, so it never appears with an old one.
        // A missing position takes precedence over a missing compass.
        if (Text* t = note->getInChildren<Text>(true); t && show)
            t->text = position ? kNeedleNoCompass : kNeedleNoPosition;
        if (note->activeSelf() != show) note->setActive(show);
    }
    if (Text* t = line.get()) {
        compose(scratch_);
        // Text and active state are written only when they differ, so an unchanged message leaves
        // the object untouched.
        if (t->text != scratch_) t->text = scratch_;
        const bool show = !t->text.empty();
        if (t->object().activeSelf() != show) t->object().setActive(show);
    }
}

// needle and needleNote are not checked because update() tolerates them unwired.
Outcome<> LocationStatusLine::checkContent() const {
    if (auto c = check::wired(line, "line"); !c) return c;
    for (size_t i = 0; i < whileNoPosition.size(); ++i)
        if (!whileNoPosition[i]) return fault("whileNoPosition[" + std::to_string(i) + "]: must be wired to an object");
    return check::positive(poorAccuracy, "poorAccuracy");
}

void LocationStatusLine::describe(ClassInfo<LocationStatusLine>& c) {
    c.field("line", &LocationStatusLine::line).field("whileNoPosition", &LocationStatusLine::whileNoPosition);
    c.field("needle", &LocationStatusLine::needle)
        .field("needleNote", &LocationStatusLine::needleNote)
        .field("poorAccuracy", &LocationStatusLine::poorAccuracy);
    c.field("needsCompass", &LocationStatusLine::needsCompass);
}

}  // namespace zt
