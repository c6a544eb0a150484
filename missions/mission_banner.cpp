// The clear banner every mission ends with, and the step after it: one mechanism, one row per
// member of the family.
#include <iterator>

#include "missions/mission_manager.h"
#include "shell/sound_manager.h"

namespace zt {
namespace {

struct BannerRow {
    const char* clearStep;  // the operation that raises the banner
    const char* stopFirst;  // a sound stopped before the banner's sounds, or null
    const char* sounds[2];  // played in order; null ends the list
    float delay;            // seconds the banner stands before the next step
    const char* nextStep;   // the operation called then, by name
    int quiz;               // entry of quizList shown by the next step; -1: the mission goes on
};

// In the order of MissionManager::Banner.
constexpr BannerRow kBanners[] = {
    {"CardMissionClear", nullptr, {"Result", nullptr}, 2.5f, "NextMision", 0},    // mission 1
    {"Missio2Clear", nullptr, {"Result", nullptr}, 2.5f, "NextMision2", 1},       // mission 2
    {"Missio31Clear", nullptr, {"Result", nullptr}, 1.5f, "Mission32", -1},       // mission 3, typed names
    {"Mission32ReStart", nullptr, {"Result", nullptr}, 1.5f, "NextMision32", 2},  // mission 3, timed answers
    {"M4Clear", nullptr, {"Result", nullptr}, 1.0f, "NextMision4", 3},            // mission 4
    {"M5Clear", "Mission5", {"Result", nullptr}, 1.0f, "NextMision5", 4},         // mission 5
    {"M6Clear", nullptr, {nullptr, nullptr}, 1.0f, "NextMision6", 5},             // mission 6
    {"M71Clear", nullptr, {"Result", nullptr}, 1.5f, "Mission72", -1},            // mission 7, the animal
    {"M72Clear", nullptr, {"RightAnswer", "Result"}, 1.5f, "NextMision7", 6},     // mission 7, the boxes
    {"M8Clear", nullptr, {"Result", nullptr}, 1.5f, "NextMision8", 7},            // mission 8
};

static_assert(std::size(kBanners) == static_cast<size_t>(MissionManager::Banner::Number) + 1);

const BannerRow& row(MissionManager::Banner b) { return kBanners[static_cast<int>(b)]; }

}  // namespace

void MissionManager::ShowBanner(Banner b) {
    const BannerRow& r = row(b);
    if (auto* s = SoundManager::Ins()) {
        if (r.stopFirst) s->Stop(r.stopFirst);
        for (const char* sound : r.sounds)
            if (sound) s->Play(sound);
    }
    if (clear) clear->setActive(true);
    if (clearEffect) clearEffect->setActive(true);
    if (clearText) engine().tweenScale(clearText.get(), {1, 1, 1}, 1.0f);
    callLater(r.nextStep, r.delay);
}

void MissionManager::CloseBanner(Banner b) {
    const BannerRow& r = row(b);
    if (clearText) clearText->setLocalScale({0, 0, 0});
    if (clear) clear->setActive(false);
    if (r.quiz < 0) return;
    if (curGame) curGame->setActive(false);
    if (r.quiz < static_cast<int>(quizList.size()) && quizList[r.quiz]) quizList[r.quiz]->setActive(true);
}

// The clear steps that are nothing but the banner.
void MissionManager::CardMissionClear() { ShowBanner(Banner::Cards); }
void MissionManager::Missio2Clear() { ShowBanner(Banner::Spots); }
void MissionManager::Missio31Clear() { ShowBanner(Banner::Names); }
void MissionManager::M6Clear() { ShowBanner(Banner::Car); }
void MissionManager::M71Clear() { ShowBanner(Banner::Animal); }
void MissionManager::M72Clear() { ShowBanner(Banner::Boxes); }
void MissionManager::M8Clear() { ShowBanner(Banner::Number); }

}  // namespace zt
