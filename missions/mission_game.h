#pragma once
// The base of the mission games. Each game is a part on the run's scene object, with its own
// fields and steps; it reaches the run (hearts, banner, flowchart, scanner view) through here.
#include <string>

#include "missions/mission_manager.h"
#include "platform/engine/content_check.h"

namespace zt {

class MissionGame : public Behaviour {
public:
    // The run on the same object (the content check makes sure there is one).
    MissionManager* run() const { return object().get<MissionManager>(); }
    Outcome<> checkContent() const override {
        if (!run()) return fault("a mission game needs the MissionManager on the same object");
        return {};
    }

    // The load-time rule for a list the scene wires: exactly (or at least) `need` entries.
    static Outcome<> needEntries(const char* field, size_t have, size_t need, bool atLeast = false) {
        if (atLeast ? have >= need : have == need) return {};
        return fault(std::string(field) + ": needs " + (atLeast ? "at least " : "exactly ") + std::to_string(need) +
                     " entries, has " + std::to_string(have));
    }

protected:
    void damage() {
        if (auto* r = run()) r->OnDamage();
    }
    int heartsLeft() const { return run() ? run()->curHp : 0; }
    float banner(MissionManager::Banner b) { return run() ? run()->ShowBanner(b) : 0.0f; }
    void runBlock(const char* block) {
        if (auto* r = run(); r && r->flowchart) r->flowchart->ExecuteBlock(block);
    }

    // No hearts left: the penalty task stands over the game, which takes no move until the
    // recovery code brings the hearts back (the panel covers the screen; this holds also for
    // the second before it comes up).
    bool outOfHearts() const { return heartsLeft() == 0; }

    // A wrong move answered on the screen: `notice` says what was wrong for `seconds`. While it
    // stands, the same wrong move again (`move` names it: the spot, the typed text) is the same
    // mistake, a finger that tapped twice, and is not judged again; any other move is.
    void wrongMove(const Ref<SceneObject>& notice, double seconds, std::string move) {
        if (noticeShown_ && noticeShown_.get() != notice.get()) setShown(noticeShown_, false);
        stopSequence(notice_);
        wrongUntil_ = engine().time() + seconds;
        wrongMove_ = std::move(move);
        noticeShown_ = notice;
        notice_ = startSequence(ShowNotice(notice, seconds));
    }
    bool sameWrongMove(const std::string& move) const {
        return engine().time() < wrongUntil_ - 1e-9 && move == wrongMove_;
    }

private:
    Sequence ShowNotice(Ref<SceneObject> notice, double seconds) {
        setShown(notice, true);
        co_await wait(seconds);
        setShown(notice, false);
    }
    double wrongUntil_ = -1;
    std::string wrongMove_;
    Ref<SceneObject> noticeShown_;
    SequenceId notice_ = 0;
};

}  // namespace zt
