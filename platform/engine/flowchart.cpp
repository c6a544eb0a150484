/*
 * Loads flowchart steps from JSON and plays them as blocks that can pause between frames.
 * ExecuteBlock adds an entry to running_ and advances it at once, up to its first line of
 * dialogue, pause or end. From then on tick picks the entry up whenever engine time reaches its
 * resumeAt. The entry keeps the position in the block, and a null block pointer marks it as
 * finished. Steps can start other blocks or destroy the component, so callers of advance work on a
 * copy of the entry and test a self reference before touching members again.
 */
#include "platform/engine/flowchart.h"

#include <initializer_list>
#include <tuple>

#include "platform/engine/engine.h"
#include "platform/engine/field_codecs.h"
#include "platform/services/prefs.h"
#include "platform/ui/controls.h"

namespace zt {

// The first of "say", "wait" and "if" that is present decides the kind, and that kind's key list
// then refuses the others: {"say": "Hi", "wait": 2} is judged as a say step, where "wait" is not a
// listed key.
Outcome<> FieldCodec<FlowStep>::load(FlowStep& s, const nlohmann::json& v, LoadContext& ctx) {
    if (!v.is_object()) return fault("a step must be an object, got " + codec::kindOf(v));
    // The string fields of a step, read in turn; the first fault is the step's.
    auto strings = [&](std::initializer_list<std::tuple<const char*, std::string*, bool>> fields) -> Outcome<> {
        for (auto [k, out, required] : fields) {
            if (!v.contains(k)) {
                if (required) return fault(std::string("'") + k + "' is missing");
                continue;
            }
            if (!v[k].is_string()) return fault(std::string("'") + k + "' must be a string");
            if (auto ok = codec::textLength(v[k].get_ref<const std::string&>()); !ok)
                return fault(std::string("'") + k + "': " + ok.error());
            *out = v[k].get<std::string>();
        }
        return {};
    };
    // A step's time: a line shown or a pause of more than an hour is a typo, not a scene.
    auto seconds = [&](const char* k) -> Outcome<> {
        const auto& t = v[k];
        // Written as !(x >= 0) so that a NaN, for which every comparison is false, is refused too.
        if (!t.is_number() || !(t.get<double>() >= 0) || t.get<double>() > kMaxStepSeconds)
            return fault(std::string("'") + k + "' must be seconds, 0 ... " +
                         std::to_string(static_cast<int>(kMaxStepSeconds)) + ", got " + codec::kindOf(t));
        s.seconds = t.get<double>();
        return {};
    };
    if (v.contains("say")) {
        if (auto keys = codec::onlyKeys(v, {"say", "who", "seconds"}); !keys) return keys;
        s.kind = FlowStep::Kind::Say;
        // The default goes in first, so an optional "seconds" overwrites it.
        s.seconds = 2.5;
        if (v.contains("seconds"))
            if (auto ok = seconds("seconds"); !ok) return ok;
        return strings({{"say", &s.text, true}, {"who", &s.who, false}});
    }
    if (v.contains("wait")) {
        if (auto keys = codec::onlyKeys(v, {"wait"}); !keys) return keys;
        s.kind = FlowStep::Kind::Wait;
        return seconds("wait");
    }
    if (v.contains("if")) {
        if (auto keys = codec::onlyKeys(v, {"if", "is", "then", "else"}); !keys) return keys;
        s.kind = FlowStep::Kind::Branch;
        // A missing "then" or "else" leaves its name empty, which advance takes as going on with
        // the next step.
        return strings(
            {{"if", &s.key, true}, {"is", &s.is, true}, {"then", &s.then, false}, {"else", &s.otherwise, false}});
    }
    s.kind = FlowStep::Kind::Act;
    return FieldCodec<Action>::load(s.action, v, ctx);
}

void FlowBlock::describe(ClassInfo<FlowBlock>& c) {
    c.field("name", &FlowBlock::name).field("steps", &FlowBlock::steps);
}

void Flowchart::describe(ClassInfo<Flowchart>& c) {
    c.field("blocks", &Flowchart::blocks).field("sayPanel", &Flowchart::sayPanel);
    c.field("sayText", &Flowchart::sayText).field("sayName", &Flowchart::sayName);
    c.op("Continue", &Flowchart::Continue);
    // Content calls this operation "ExecuteBlock", but it binds StartBlock because op() accepts
    // only functions returning void.
    c.op("ExecuteBlock", &Flowchart::StartBlock).block();
}

bool Flowchart::HasBlock(const std::string& name) const {
    for (auto& b : blocks)
        if (b.name == name) return true;
    return false;
}

bool Flowchart::IsRunning(const std::string& name) const {
    for (auto& r : running_)
        if (r.block && r.block->name == name) return true;
    return false;
}

bool Flowchart::ExecuteBlock(const std::string& name) {
    const FlowBlock* block = nullptr;
    for (auto& b : blocks)
        if (b.name == name) block = &b;
    if (!block) {
        engine().logError("flowchart '" + object().name() + "': no block named '" + name + "'");
        return false;
    }
    if (IsRunning(name)) return false;  // refused: the block is still running
    engine().journal().add(Event::BlockStarted, name, engine().frameCount());
    // Listed before its first step runs, so a block that branches to its own name is refused
    // instead of recursing.
    running_.push_back({block, 0, 0, false});
    size_t idx = running_.size() - 1;
    Ref<Component> self(this);
    // A copy, because a nested ExecuteBlock can grow running_ and invalidate references into it.
    Running r = running_[idx];
    advance(r);
    // A step may have destroyed this component, and running_ with it.
    if (!self) return true;
    // advance() may have started other blocks; find ours again.
    for (auto& x : running_)
        if (x.block == block) x = r;
    running_.erase(std::remove_if(running_.begin(), running_.end(), [](const Running& x) { return !x.block; }),
                   running_.end());
    return true;
}

// Runs steps until one waits or the block ends (then `block` becomes null).
void Flowchart::advance(Running& r) {
    Engine& e = engine();
    Ref<Component> self(this);
    while (r.block && r.next < r.block->steps.size()) {
        // next moves on before the step runs, so a block that returns here to wait resumes at the
        // following step.
        const FlowStep& s = r.block->steps[r.next++];
        switch (s.kind) {
            case FlowStep::Kind::Say:
                if (sayPanel) sayPanel->setActive(true);
                if (sayText) sayText->text = s.text;
                if (sayName) sayName->text = s.who;
                e.log("say: " + (s.who.empty() ? "" : s.who + ": ") + s.text);
                r.saying = true;
                r.resumeAt = e.time() + s.seconds;
                return;
            case FlowStep::Kind::Wait: r.resumeAt = e.time() + s.seconds; return;
            case FlowStep::Kind::Branch: {
                // A stored integer matches by its decimal text, so 3 equals "3"; an integer of 0
                // never matches this way, only through the string comparison.
                bool match = e.prefs().getString(s.key) == s.is ||
                             (e.prefs().getInt(s.key) != 0 && std::to_string(e.prefs().getInt(s.key)) == s.is);
                const std::string& next = match ? s.then : s.otherwise;
                // This is a call, not a jump: the named block runs to its first wait or its end,
                // then this block continues with its next step.
                if (!next.empty()) ExecuteBlock(next);
                break;
            }
            case FlowStep::Kind::Act: s.action.run(e, nullptr); break;
        }
        if (!self || !isActiveAndEnabled()) return;
    }
    if (r.saying && sayPanel) sayPanel->setActive(false);
    // Tells ExecuteBlock and tick to drop the entry.
    r.block = nullptr;
}

void Flowchart::Continue() {
    // Only expires the time of entries showing dialogue; the next tick moves them on, and plain
    // pauses keep their time.
    for (auto& r : running_)
        if (r.saying) r.resumeAt = engine().time();
}

void Flowchart::StopAllBlocks() { running_.clear(); }

void Flowchart::tick() {
    // Absorbs rounding in summed frame times: ten frames of 0.1 add up to just under 1.0, yet
    // should end a one-second wait.
    constexpr double kTolerance = 1e-9;
    Ref<Component> self(this);
    // The count is taken up front so that blocks started during this pass are not advanced again
    // in it; the second bound covers a list that shrinks meanwhile.
    size_t n = running_.size();
    for (size_t i = 0; i < n && i < running_.size(); ++i) {
        if (!running_[i].block || engine().time() + kTolerance < running_[i].resumeAt) continue;
        Running r = running_[i];
        // Hidden before advancing, so that a following line of dialogue can show the panel again.
        if (r.saying && sayPanel) sayPanel->setActive(false);
        r.saying = false;
        advance(r);
        if (!self) return;
        if (i < running_.size()) running_[i] = r;
    }
    running_.erase(std::remove_if(running_.begin(), running_.end(), [](const Running& x) { return !x.block; }),
                   running_.end());
}

}  // namespace zt
