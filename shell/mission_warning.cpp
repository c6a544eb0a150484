/*
 * Plays a timed intro each time the panel is enabled, then moves through the warning one press at
 * a time. NextWaring uses num as its position and hides the old element before showing the next.
 * Enabling the panel again replays the intro but does not reset num, so the presses carry on from
 * where they were.
 */
#include "shell/mission_warning.h"

#include "platform/engine/content_check.h"
#include "platform/engine/field_codecs.h"
#include "platform/services/prefs.h"
#include "shell/pref_keys.h"
#include "shell/scene_names.h"

namespace zt {

void Waring::onEnable() { startSequence(Intro()); }

// Counted from the enable, the effect appears at 0.5 s, boobi1 at 0.7 s, and the text and button
// at 2.2 s.
Sequence Waring::Intro() {
    co_await wait(0.5);
    setShown(effect, true);
    co_await wait(0.2);
    setShown(boobi1, true);
    co_await wait(1.5);
    setShown(text, true);
    setShown(button, true);
    runBlock("waringText1");
}

void Waring::runBlock(const char* name) {
    if (Flowchart* f = flow.get()) f->ExecuteBlock(name);
}

void Waring::NextWaring() {
    switch (num) {
        case 0:
            setShown(say[0], false);
            setShown(boobi1, false);
            setShown(boobi2, true);
            runBlock("waringText2");
            break;
        case 1:
            setShown(say[1], false);
            setShown(text, false);
            setShown(guide[0], true);
            break;
        case 2:
        case 3:
        case 4:
            // Pages lag the count by two: at num = 2, guide[0] gives way to guide[1]; at num = 4,
            // guide[2] gives way to guide[3], the last page.
            setShown(guide[num - 2], false);
            setShown(guide[num - 1], true);
            break;
        case 5:
            // NetCheck::Btn reads this value and, when it is 1, goes straight to Mission Mode.
            engine().prefs().setInt(keys::kWarning, 1);
            engine().loadScene(scenes::kMissionMode);
            setShown(waring, false);
            break;
        default: break;  // the count still grows
    }
    ++num;
}

// NextWaring indexes say up to 1 and guide up to 3 with no bounds check of its own, so the sizes 2
// and 4 asked for here must match those cases.
Outcome<> Waring::checkContent() const {
    return check::all(check::wired(flow, "flow"), check::wired(effect, "effect"), check::wired(boobi1, "boobi1"),
                      check::wired(boobi2, "boobi2"), check::wired(text, "text"), check::wired(button, "button"),
                      check::wired(waring, "waring"), check::wiredList(say, 2, "say"),
                      check::wiredList(guide, 4, "guide"));
}

void Waring::describe(ClassInfo<Waring>& c) {
    c.field("flow", &Waring::flow).field("effect", &Waring::effect);
    c.field("boobi1", &Waring::boobi1).field("boobi2", &Waring::boobi2);
    c.field("text", &Waring::text).field("button", &Waring::button).field("waring", &Waring::waring);
    c.field("say", &Waring::say).field("guide", &Waring::guide).field("num", &Waring::num);
    c.op("NextWaring", &Waring::NextWaring);
    c.usesBlock("waringText1").usesBlock("waringText2");
}

}  // namespace zt
