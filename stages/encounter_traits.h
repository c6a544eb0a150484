#pragma once
// What differs between the animals, as data: the content's data document "encounters"
// (content/encounters.json, its format in docs/content.md), one entry per animal, which
// content/tools/make_scenes.py writes the stage and AR scenes from too. Each entry names its
// encounter class ("class"); the game reads "clearKey", "music", "oxQuiz", "arWarning", "hold",
// "flies", "sleepPicture", the count of "quiz.right" and each action's "button", "param" or
// "sleep", "guarded", "releaseAfter", "food" and "block"; a station's stage reads its entry's
// "station" part ("class", "findsSlidingPuzzle") with the music and the clear key. The other keys
// (names, labels, slots, poses, events, the model, the blocks' steps, size, props, the station's
// number, parts, extra game and facts) are the scene generator's; the content check proves the
// station's parts are the ones its stage class was built with. This file maps the data's words
// to the behaviour's.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/outcome.h"

namespace zt {

class ContentLibrary;
class ClassRegistry;
class Engine;

struct EncounterAction {
    std::string button;
    bool guarded = false;  // ignored while `attack` is set, and sets it
    enum Kind { Trigger, ToggleSleep } kind = Trigger;
    std::string param;  // animation parameter: triggered, or the boolean the sleep toggles
    enum Food { NoFood, Carrot, Meat, Tree } food = NoFood;
    std::string block;       // run after the animation starts; empty for none
    float releaseAfter = 0;  // > 0: `AttackBool` is called after this many seconds
};

struct EncounterTraits {
    static constexpr const char* kDocument = "encounters";

    int answers = 0;  // 2 or 3; 0 while the traits are unknown
    std::string clearKey;
    std::string oxMusic;       // "music": the station's music, stopped on the way into the O/X quiz
    std::string sleepPicture;  // the sleep button's picture while awake; empty: no sleep button
    enum Hold { HoldNothing, HoldRabbitOn, HoldSelf, HoldTiger } hold = HoldNothing;
    bool showsArWarning = false;
    bool seagull = false;  // flies and eats in flight (its own action rules)
    bool entersOxQuiz = false;
    std::vector<EncounterAction> actions;
    std::string stageClass;  // the station part's stage class; empty for an animal without a station
    bool findsSlidingPuzzle = false;

    // The blocks the member starts by name besides the family's "Right": "OX Quiz" when it
    // enters the quiz, and its actions' blocks.
    std::vector<std::string> blocks() const;

    // Reads and checks every entry of an encounters document; each fault is appended as
    // "FILE: CLASS: field 'FIELD': what is wrong". True when there was none.
    static bool readAll(const nlohmann::json& doc, const std::string& file, std::vector<std::string>& problems);
    // The traits of encounter class `cls` from the content; the first fault, which names the
    // class, when its entry is missing or broken.
    static Outcome<EncounterTraits> of(const ContentLibrary& content, std::string_view cls);
};

// The encounter classes, in station order (the giraffe last): one entry each.
inline constexpr const char* kEncounterClasses[] = {"RabbitAR",  "PandaAR",  "ElephantAR",  "TigerAR",
                                                    "GorillaAR", "SeagulAR", "AlligatorAR", "GiraffeAR"};

// A station's stage as its animal's entry sets it.
struct StationTraits {
    std::string music;
    std::string clearKey;
    bool findsSlidingPuzzle = false;

    // The traits of stage class `cls` from the entry whose station part names it; the first
    // fault, which names the class, when it is missing or broken.
    static Outcome<StationTraits> of(const ContentLibrary& content, std::string_view cls);
};

// An animal's entry as a member reads it: on first use, once. A missing or broken entry leaves
// the defaults (nothing to play, no key to save) and its fault in the log.
template <class Traits>
class TraitsOnce {
public:
    const Traits& get(Engine& engine, std::string_view cls) const;

private:
    mutable std::optional<Traits> read_;
};

// Registers the encounters document's check with the content check.
void registerEncounterCheck(ClassRegistry& r);

}  // namespace zt
