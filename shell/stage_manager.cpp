/*
 * Runs the station map: which stations are open, which one is selected, and what starting it does.
 * Progress lives in the preference store as one clear key per station, and each update reads those
 * keys to open locks and then, a frame later, to change the buttons. Selection lives in seven
 * flags: StageSelect sets them, StageStart reads them, and StageJumpX (play) or StageJump (skip)
 * acts on them after the prompt, so the flags have to survive between those calls. Stations are
 * numbered from 1 while the tables are indexed from 0, hence the k - 1 and k - 2 offsets
 * throughout.
 */
#include "shell/stage_manager.h"

#include <array>
#include <string_view>

#include "location/station_target.h"
#include "platform/content/library.h"
#include "platform/engine/content_check.h"
#include "platform/engine/field_codecs.h"
#include "platform/services/prefs.h"
#include "shell/load_manager.h"
#include "shell/pref_keys.h"
#include "shell/scene_names.h"
#include "shell/sound_manager.h"
#include "shell/stage_map_parts.h"

namespace zt {
namespace {

// The station table of the map: the two buttons that select a station, its play and done blocks.
struct Station {
    const char* openButton;     // "Stage N DC": shown while open and not cleared
    const char* clearedButton;  // "Stage N C": shown once cleared
    const char* playBlock;
    const char* doneBlock;
};
// Row k - 1 belongs to station k. The array size is fixed by kStations, so a forgotten row would
// still compile, leaving null names that StageSelect would compare against.
constexpr std::array<Station, StageManager::kStations> kStationTable{{
    {"Stage 1 DC", "Stage 1 C", "Stage 1", "Stage 1 Clear"},
    {"Stage 2 DC", "Stage 2 C", "Stage 2", "Stage 2 Clear"},
    {"Stage 3 DC", "Stage 3 C", "Stage 3", "Stage 3 Clear"},
    {"Stage 4 DC", "Stage 4 C", "Stage 4", "Stage 4 Clear"},
    {"Stage 5 DC", "Stage 5 C", "Stage 5", "Stage 5 Clear"},
    {"Stage 6 DC", "Stage 6 C", "Stage 6", "Stage 6 Clear"},
    {"Stage 7 DC", "Stage 7 C", "Stage 7", "Stage 7 Clear"},
}};

// The station themes stopped when the map opens: each animal's "music" in the content's
// encounters document (content/encounters.json), which the stages play.
void stopThemes(const ContentLibrary& content, SoundManager& sound) {
    // An unreadable document or a missing list stops nothing and is not reported here. Broken
    // entries are skipped one at a time, so the themes after them are still stopped.
    auto doc = content.document("encounters");
    if (!doc || !(*doc)->data.is_object()) return;  // the stations report a document that does not read
    const nlohmann::json& data = (*doc)->data;
    auto list = data.find("encounters");
    if (list == data.end() || !list->is_array()) return;
    for (const nlohmann::json& e : *list) {
        if (!e.is_object()) continue;
        auto music = e.find("music");
        // The string test has to come first, because get<std::string>() throws on any other JSON
        // type.
        if (music != e.end() && music->is_string()) sound.Stop(music->get<std::string>());
    }
}

// Member pointers let the loops address the separately named fields by number. Index i is station
// i + 1 here and in kCleared, so kOpen[2] is dc3.
constexpr std::array<Ref<SceneObject> StageManager::*, 7> kOpen{
    &StageManager::dc1, &StageManager::dc2, &StageManager::dc3, &StageManager::dc4,
    &StageManager::dc5, &StageManager::dc6, &StageManager::dc7};
constexpr std::array<Ref<SceneObject> StageManager::*, 7> kCleared{
    &StageManager::on1, &StageManager::on2, &StageManager::on3, &StageManager::on4,
    &StageManager::on5, &StageManager::on6, &StageManager::on7};
// Station 1 has no lock, so this table starts one station later: index i is station i + 2, and
// kLocks[0] is lock2.
constexpr std::array<Ref<SceneObject> StageManager::*, 6> kLocks{&StageManager::lock2, &StageManager::lock3,
                                                                 &StageManager::lock4, &StageManager::lock5,
                                                                 &StageManager::lock6, &StageManager::lock7};

}  // namespace

// Returns a reference so that callers can set the flag as well as read it. A number outside 1 to 7
// lands on station 7's flag and never outside the table.
bool& StageManager::selected(int station) {
    static constexpr bool StageManager::*kSelect[7] = {&StageManager::stage1Select, &StageManager::stage2Select,
                                                       &StageManager::stage3Select, &StageManager::stage4Select,
                                                       &StageManager::stage5Select, &StageManager::stage6Select,
                                                       &StageManager::stage7Select};
    return this->*kSelect[(station >= 1 && station <= 6 ? station : 7) - 1];
}

// The lock flag of station 2 ... 7 (anything else reads station 7's).
bool StageManager::*StageManager::lockField(int station) {
    static constexpr bool StageManager::*kLock[6] = {&StageManager::stage2Lock, &StageManager::stage3Lock,
                                                     &StageManager::stage4Lock, &StageManager::stage5Lock,
                                                     &StageManager::stage6Lock, &StageManager::stage7Lock};
    // Station 4 gives index 2, which is stage4Lock. Station 1 is also "anything else": it gives 7
    // - 2 = 5, station 7's flag, so callers have to rule it out themselves.
    return kLock[(station >= 2 && station <= 6 ? station : 7) - 2];
}

bool& StageManager::lockOf(int station) { return this->*lockField(station); }

// The range test comes before the lookup because lockField would answer for station 1 with station
// 7's lock.
bool StageManager::locked(int station) const { return station >= 2 && station <= 7 && this->*lockField(station); }

void StageManager::runBlock(const char* name) {
    if (Flowchart* f = flowchart.get()) f->ExecuteBlock(name);
}

void StageManager::onEnable() { engine().reclaimMemory(); }

void StageManager::start() {
    LoadManager* lm = LoadManager::Ins();
    if (!lm) return;
    // LoadIndex::start reads this flag and hides all three course labels while it is false. It is
    // set before the sound player is looked up, so it holds even without one.
    lm->loadSelect = true;
    stage1Select = true;
    SoundManager* sound = SoundManager::Ins();
    if (!sound) return;
    sound->Play("Title Bgm");
    stopThemes(engine().content(), *sound);
    // Once this key is set nothing is preselected. If stageX is still true, StageStart then
    // answers with "Select Toast" until a station is picked.
    if (isTrue(engine().prefs(), keys::kRabbitClear)) stage1Select = false;
    // The station chosen for the player shows its highlight, as one the player picks does.
    if (stage1Select && !selectList.empty()) setShown(selectList[0], true);
}

// The display runs first and so works from the locks as the last update left them. They start out
// closed, so saved progress appears on the second update after the map is created.
void StageManager::update() {
    refreshDisplay();
    refreshLocks();
}

// From the lock flags of the previous frame: an open station k shows k-1 as cleared.
void StageManager::refreshDisplay() {
    // Ascending order matters. With stations 2 and 3 both open, k = 2 shows dc2, then k = 3 hides
    // it, shows on2, hides lock3 and shows dc3. Running downwards would leave dc2 visible beside
    // on2.
    for (int k = 2; k <= kStations; ++k) {
        if (lockOf(k)) continue;
        setShown(this->*kOpen[k - 2], false);
        setShown(this->*kCleared[k - 2], true);
        setShown(this->*kLocks[k - 2], false);
        setShown(this->*kOpen[k - 1], true);
    }
    // This has to follow the loop, whose k = 7 step shows dc7 again on each update while station 7
    // is open.
    if (GameClear) {
        setShown(dc7, false);
        setShown(on7, true);
    }
}

// A lock opens on its own predecessor's key alone; locks never close while the map lives.
void StageManager::refreshLocks() {
    // Station k's key sits at index k - 1 and opens station k + 1: index 2, station 3's key,
    // clears stage4Lock. Station 7 has no successor, so the loop ends at 6.
    const PrefStore& prefs = engine().prefs();
    for (int k = 1; k < kStations; ++k)
        if (isTrue(prefs, keys::kStationClear[k - 1])) lockOf(k + 1) = false;
    if (isTrue(prefs, keys::kAlligatorClear)) GameClear = true;
}

void StageManager::StageSelect(SceneObject* button) {
    // From the first press on, StageStart no longer runs "Select Toast". This and the flag reset
    // happen before the sound lookup, so without a sound player the press leaves nothing selected.
    stageX = false;
    for (int k = 1; k <= kStations; ++k) selected(k) = false;
    SoundManager* sound = SoundManager::Ins();
    if (!sound) return;
    sound->Play("Click");
    // Old highlights are only hidden here; this method does not show the one for the new pick.
    for (auto& s : selectList) setShown(s, false);
    // A null button becomes an empty name, which matches no station and not "Back", so such a call
    // only clears the selection.
    const std::string_view name = button ? std::string_view(button->name()) : std::string_view();
    for (int k = 1; k <= kStations; ++k)
        if (name == kStationTable[k - 1].openButton || name == kStationTable[k - 1].clearedButton) selected(k) = true;
    // "Back" matches no row of the station table, so the selection stays empty while the course
    // and guide flags are reset.
    if (name == "Back") {
        LoadManager* lm = LoadManager::Ins();
        if (!lm) return;
        lm->loadSelect = false;
        lm->num1 = lm->num2 = lm->num3 = false;
        lm->mgNum1 = lm->mgNum2 = lm->mgNum3 = false;
    }
}

void StageManager::StageStart() {
    SoundManager* sound = SoundManager::Ins();
    if (!sound) return;
    sound->Play("Click");
    sound->Stop("Title Bgm");
    LoadIndex* labels = LoadIndex::Ins();
    if (!labels) return;
    setShown(labels->load1Text, false);
    setShown(labels->load2Text, false);
    setShown(labels->load3Text, false);
    const PrefStore& prefs = engine().prefs();
    if (isTrue(prefs, keys::kRabbitClear) && stageX) runBlock("Select Toast");
    for (int k = 1; k <= kStations; ++k) {
        if (!selected(k)) continue;
        // An uncleared station brings up the prompt, whose answer arrives later through StageJumpX
        // or StageJump. A cleared one goes straight to its done block.
        if (!isTrue(prefs, keys::kStationClear[k - 1]))
            setShown(jumpButton, true);
        else
            runBlock(kStationTable[k - 1].doneBlock);
    }
}

void StageManager::StageJumpX() {
    setShown(jumpButton, false);
    for (int k = 1; k <= kStations; ++k)
        if (selected(k)) runBlock(kStationTable[k - 1].playBlock);
}

void StageManager::StageJump() {
    setShown(jumpButton, false);
    for (int k = 1; k <= kStations; ++k) {
        if (!selected(k)) continue;
        // Only the store is written. After skipping station 3, the next update opens stage4Lock
        // and the one after it shows on3 and dc4.
        engine().prefs().setString(keys::kStationClear[k - 1], keys::kTrue);
        forgetTarget(engine().prefs(), k);  // skipped is cleared: its target goes too
    }
}

void StageManager::LockBtn() {
    SoundManager* sound = SoundManager::Ins();
    if (!sound) return;
    sound->Play("Lock");
    runBlock("Lock Btn");
}

void StageManager::QRScene() {
    SoundManager* sound = SoundManager::Ins();
    if (!sound) return;
    sound->Play("Click");
    engine().loadScene(scenes::kQr);
}

void StageManager::StageReset() {
    // Empties the whole store, so station targets and the AR warning setting go along with the
    // clear keys.
    engine().prefs().deleteAll();
    engine().loadScene(scenes::kTitleIndex);
}

Outcome<> StageManager::checkContent() const {
    // The names run parallel to kLocks, kOpen and kCleared, so a change of order there has to be
    // repeated here or a failed check names the wrong field.
    static constexpr const char* kLockNames[6] = {"lock2", "lock3", "lock4", "lock5", "lock6", "lock7"};
    static constexpr const char* kOpenNames[7] = {"dc1", "dc2", "dc3", "dc4", "dc5", "dc6", "dc7"};
    static constexpr const char* kClearedNames[7] = {"on1", "on2", "on3", "on4", "on5", "on6", "on7"};
    if (auto c = check::all(check::wired(flowchart, "flowchart"), check::wiredList(selectList, 0, "selectList"),
                            check::wired(jumpButton, "jumpButton"));
        !c)
        return c;
    for (int i = 0; i < 6; ++i)
        if (auto c = check::wired(this->*kLocks[i], kLockNames[i]); !c) return c;
    for (int i = 0; i < 7; ++i)
        if (auto c = check::all(check::wired(this->*kOpen[i], kOpenNames[i]),
                                check::wired(this->*kCleared[i], kClearedNames[i]));
            !c)
            return c;
    return {};
}

void StageManager::describe(ClassInfo<StageManager>& c) {
    c.field("flowchart", &StageManager::flowchart).field("selectList", &StageManager::selectList);
    c.field("stageX", &StageManager::stageX);
    c.field("stage1Select", &StageManager::stage1Select).field("stage2Select", &StageManager::stage2Select);
    c.field("stage3Select", &StageManager::stage3Select).field("stage4Select", &StageManager::stage4Select);
    c.field("stage5Select", &StageManager::stage5Select).field("stage6Select", &StageManager::stage6Select);
    c.field("stage7Select", &StageManager::stage7Select);
    c.field("lock2", &StageManager::lock2).field("lock3", &StageManager::lock3).field("lock4", &StageManager::lock4);
    c.field("lock5", &StageManager::lock5).field("lock6", &StageManager::lock6).field("lock7", &StageManager::lock7);
    c.field("dc1", &StageManager::dc1).field("dc2", &StageManager::dc2).field("dc3", &StageManager::dc3);
    c.field("dc4", &StageManager::dc4).field("dc5", &StageManager::dc5).field("dc6", &StageManager::dc6);
    c.field("dc7", &StageManager::dc7);
    c.field("on1", &StageManager::on1).field("on2", &StageManager::on2).field("on3", &StageManager::on3);
    c.field("on4", &StageManager::on4).field("on5", &StageManager::on5).field("on6", &StageManager::on6);
    c.field("on7", &StageManager::on7);
    c.field("jumpButton", &StageManager::jumpButton);
    c.op("StageSelect", &StageManager::StageSelect);
    c.op("StageStart", &StageManager::StageStart);
    c.op("StageJumpX", &StageManager::StageJumpX);
    c.op("StageJump", &StageManager::StageJump);
    c.op("LockBtn", &StageManager::LockBtn);
    c.op("QRScene", &StageManager::QRScene);
    c.op("StageReset", &StageManager::StageReset);
    c.usesBlock("Select Toast").usesBlock("Lock Btn");
    // With the two blocks above, this declares each name that runBlock is given in this class. A
    // new runBlock call needs its block added here.
    for (const Station& s : kStationTable) c.usesBlock(s.playBlock).usesBlock(s.doneBlock);
}

}  // namespace zt
