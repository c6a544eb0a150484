// The clear banner every mission ends with, and the step after it: one mechanism, one row per
// member of the family.
#include <iterator>

#include "missions/mission_banner.h"

#include "missions/mission_quiz.h"
#include "platform/engine/field_codecs.h"
#include "platform/ui/effect.h"
#include "shell/sound_manager.h"

namespace zt {
namespace {

using Banner = MissionManager::Banner;

struct BannerRow {
    const char* stopFirst;  // a sound stopped before the banner's sounds, or null
    const char* sounds[2];  // played in order; null ends the list
    float delay;            // seconds the banner stands before it closes
    int quiz;               // entry of the quiz list shown then; -1: the mission goes on
};

// In the order of MissionManager::Banner.
constexpr BannerRow kBanners[] = {
    {nullptr, {"Result", nullptr}, 2.5f, 0},        // mission 1
    {nullptr, {"Result", nullptr}, 2.5f, 1},        // mission 2
    {nullptr, {"Result", nullptr}, 1.5f, -1},       // mission 3, typed names
    {nullptr, {"Result", nullptr}, 1.5f, 2},        // mission 3, timed answers
    {nullptr, {"Result", nullptr}, 1.0f, 3},        // mission 4
    {"Mission5", {"Result", nullptr}, 1.0f, 4},     // mission 5
    {nullptr, {nullptr, nullptr}, 1.0f, 5},         // mission 6
    {nullptr, {"Result", nullptr}, 1.5f, -1},       // mission 7, the animal
    {nullptr, {"RightAnswer", "Result"}, 1.5f, 6},  // mission 7, the boxes
    {nullptr, {"Result", nullptr}, 1.5f, 7},        // mission 8
};

static_assert(std::size(kBanners) == static_cast<size_t>(Banner::Number) + 1);

}  // namespace

float MissionManager::ShowBanner(Banner b) {
    if (auto* banner = game<MissionBanner>()) return banner->Show(b);
    engine().log("ShowBanner: no MissionBanner on the run's object");
    return -1;
}

float MissionBanner::Show(Banner b) {
    // The step that closes each member's banner, in the order of the table.
    static constexpr void (MissionBanner::*kClose[])() = {
        &MissionBanner::Close<Banner::Cards>,   &MissionBanner::Close<Banner::Spots>,
        &MissionBanner::Close<Banner::Names>,   &MissionBanner::Close<Banner::Answers>,
        &MissionBanner::Close<Banner::Falling>, &MissionBanner::Close<Banner::StopAndGo>,
        &MissionBanner::Close<Banner::Car>,     &MissionBanner::Close<Banner::Animal>,
        &MissionBanner::Close<Banner::Boxes>,   &MissionBanner::Close<Banner::Number>,
    };
    static_assert(std::size(kClose) == std::size(kBanners));
    const BannerRow& r = kBanners[static_cast<int>(b)];
    if (up_) {
        engine().log("ShowBanner: a clear banner already stands");
        return -1;
    }
    up_ = true;
    if (auto* s = SoundManager::Ins()) {
        if (r.stopFirst) s->Stop(r.stopFirst);
        for (const char* sound : r.sounds)
            if (sound) s->Play(sound);
    }
    // The game is won from the moment its banner rises: a reload from here on comes back to the quiz.
    if (r.quiz >= 0)
        if (MissionManager* m = run()) m->GameWon();
    setShown(clear, true);
    replayEffect(clearEffect);
    if (clearText) engine().tweenScale(clearText.get(), {1, 1, 1}, 1.0f);
    callLater(kClose[static_cast<int>(b)], r.delay);
    return r.delay;
}

template <MissionManager::Banner B>
void MissionBanner::Close() {
    const BannerRow& r = kBanners[static_cast<int>(B)];
    if (clearText) clearText->setLocalScale({0, 0, 0});
    setShown(clear, false);
    up_ = false;
    if (r.quiz < 0) return;
    MissionManager* m = run();
    if (!m) return;
    setShown(m->curGame, false);
    if (auto* q = m->game<QuizPanel>()) q->Open(r.quiz);
}

void MissionBanner::describe(ClassInfo<MissionBanner>& c) {
    c.field("clear", &MissionBanner::clear).field("clearEffect", &MissionBanner::clearEffect);
    c.field("clearText", &MissionBanner::clearText);
}

void MissionManager::M6Clear() { ShowBanner(Banner::Car); }

}  // namespace zt
