/*
 * Turns the JSON document of animal encounters into the traits that the encounter and stage
 * classes run on, checking it on the way. An Entry reads one animal's object field by field; on a
 * fault it appends a line to a shared problem list and carries on, so a single pass can report
 * several. readAll walks the whole document for the content check and adds the rules that span
 * entries, such as unique classes. The two `of` lookups find a single entry and return its traits
 * or its first fault, and TraitsOnce keeps that result, or the defaults after a failure.
 */
#include "stages/encounter_traits.h"

#include <cmath>
#include <iterator>

#include "platform/content/library.h"
#include "platform/engine/engine.h"
#include "platform/engine/reflect.h"
#include "shell/pref_keys.h"
#include "stages/station_stage.h"

namespace zt {
namespace {

// One row of a table that pairs a word of the data with an enum value. Entry::word scans such a
// table for a match, and wordsOf lists the same rows in the fault, so a row added to a table is
// accepted and named in the message at once.
template <class E>
struct Word {
    const char* word;
    E value;
};

// The data's words for the behaviour's kinds, in one place.
constexpr Word<EncounterTraits::Hold> kHolds[] = {{"nothing", EncounterTraits::HoldNothing},
                                                  {"rabbitOn", EncounterTraits::HoldRabbitOn},
                                                  {"self", EncounterTraits::HoldSelf},
                                                  {"tiger", EncounterTraits::HoldTiger}};
constexpr Word<EncounterAction::Food> kFoods[] = {
    {"carrot", EncounterAction::Carrot}, {"meat", EncounterAction::Meat}, {"tree", EncounterAction::Tree}};
// The stage's games after the puzzle and the cards: the scene generator's words, checked here.
enum class ExtraGame { SlidingPuzzle, TypedQuiz };
constexpr Word<ExtraGame> kExtraGames[] = {{"slidingPuzzle", ExtraGame::SlidingPuzzle},
                                           {"typedQuiz", ExtraGame::TypedQuiz}};
// Both the "facts" and the "cards" lists of a station must have exactly this length.
constexpr int kCardFacts = 4;

// The shape a stage class was built with, or null when no member of kStationMembers has that name.
// Entry::station reports the null as an unknown class and then skips its comparisons.
const StageShape* builtShape(const std::string& cls) {
    for (const StationMember& m : kStationMembers)
        if (cls == m.name) return m.shape;
    return nullptr;
}

// Joins a table's words for a fault message, each in quotes: kExtraGames gives "slidingPuzzle",
// "typedQuiz". The separator depends on whether the string is still empty, so none leads or
// trails.
template <class E, size_t N>
std::string wordsOf(const Word<E> (&table)[N]) {
    std::string s;
    for (const Word<E>& w : table) s += std::string(s.empty() ? "" : ", ") + "\"" + w.word + "\"";
    return s;
}

// The giraffe's key is held apart from the kStationClear list, so it needs its own comparison
// after the loop.
bool isClearKey(const std::string& key) {
    for (const char* k : keys::kStationClear)
        if (key == k) return true;
    return key == keys::kGiraffeClear;
}

// Reader for one entry of the document. It holds references only, so the file name, class name,
// problem list and JSON object must outlive it; the callers use it as a temporary within one
// statement.
struct Entry {
    const std::string& file;
    const std::string& cls;
    std::vector<std::string>& problems;
    const nlohmann::json& o;

    // `field` is the full path inside the entry, such as "quiz.right" or "actions[2].button". It
    // returns nothing, which lets void methods write `return fault(...)` and the others use it
    // before a comma.
    void fault(const std::string& field, const std::string& what) {
        problems.push_back(file + ": " + cls + ": field '" + field + "': " + what);
    }
    // Null means the key is absent. A key that is present with a JSON null gives a pointer to that
    // null value, so callers that accept null test is_null themselves. The pointer leads into the
    // document and is good only while that stays unchanged.
    const nlohmann::json* find(const nlohmann::json& in, const char* key) const {
        auto it = in.find(key);
        return it == in.end() ? nullptr : &*it;
    }
    // A text that is there and not empty.
    bool text(const nlohmann::json& in, const std::string& at, const char* key, std::string& out) {
        // `at` is the path prefix used in the message alone: "station." with key "class" reports
        // 'station.class'. On a fault `out` keeps its former value, so a string that starts empty
        // stays empty, and later code relies on that.
        const nlohmann::json* v = find(in, key);
        if (!v || !v->is_string() || v->get_ref<const std::string&>().empty())
            return fault(at + key, "must be a text that is not empty"), false;
        out = v->get<std::string>();
        return true;
    }
    // An optional true or false; false when absent.
    bool flag(const nlohmann::json& in, const std::string& at, const char* key) {
        const nlohmann::json* v = find(in, key);
        if (!v) return false;
        if (!v->is_boolean()) return fault(at + key, "must be true or false"), false;
        return v->get<bool>();
    }
    // Sets `out` from the table row whose word equals the text. An absent key ends in the same
    // fault as an unknown word, so for optional keys the caller first checks that the key is
    // there. `out` is unchanged on a fault.
    template <class E, size_t N>
    void word(const nlohmann::json& in, const std::string& at, const char* key, const Word<E> (&table)[N], E& out) {
        const nlohmann::json* v = find(in, key);
        if (v && v->is_string())
            for (const Word<E>& w : table)
                if (v->get_ref<const std::string&>() == w.word) {
                    out = w.value;
                    return;
                }
        fault(at + key, "must be one of " + wordsOf(table));
    }

    // Fills `t` from the whole entry. The order matters near the end: action() looks at t.seagull
    // and at the block names, so "flies" and "blocks" have to be read before the actions.
    void read(EncounterTraits& t) {
        if (text(o, "", "clearKey", t.clearKey) && !isClearKey(t.clearKey))
            fault("clearKey",
                  "'" + t.clearKey + "' is no station's clear key (\"Rabbit Clear\" ... \"Giraffe Clear\")");
        // "animal" and "name" are required but not kept in the traits; this string only receives
        // them for the check.
        std::string name;
        text(o, "", "animal", name);
        text(o, "", "name", name);
        text(o, "", "music", t.oxMusic);
        t.entersOxQuiz = flag(o, "", "oxQuiz");
        t.showsArWarning = flag(o, "", "arWarning");
        t.seagull = flag(o, "", "flies");
        word(o, "", "hold", kHolds, t.hold);
        // An absent key and an explicit null both leave sleepPicture empty, which stands for no
        // sleep button. An empty text is refused, so that meaning has to be written as null or by
        // leaving the key out.
        if (const nlohmann::json* p = find(o, "sleepPicture"); p && !p->is_null()) {
            if (!p->is_string() || p->get_ref<const std::string&>().empty())
                fault("sleepPicture", "must be a picture's name, or null for no sleep button");
            else
                t.sleepPicture = p->get<std::string>();
        }
        quiz(t);
        // The station part is optional. Without it t.stageClass stays empty, and readAll takes
        // that as an animal that has no station.
        if (const nlohmann::json* st = find(o, "station")) station(*st, t);
        std::vector<std::string> blockNames;
        if (const nlohmann::json* bs = find(o, "blocks"); bs && bs->is_array()) {
            for (size_t i = 0; i < bs->size(); ++i) {
                std::string name;
                const nlohmann::json& b = (*bs)[i];
                const std::string at = "blocks[" + std::to_string(i) + "].";
                if (!b.is_object()) {
                    fault("blocks[" + std::to_string(i) + "]", "must be {\"name\": ..., \"steps\": [...]}");
                    continue;
                }
                // The name is recorded even when the steps below are faulty, so an action that
                // refers to this block does not raise a second fault for the same mistake.
                if (text(b, at, "name", name)) blockNames.push_back(name);
                if (const nlohmann::json* s = find(b, "steps"); !s || !s->is_array())
                    fault(at + "steps", "must be a list of flowchart steps");
            }
        } else if (find(o, "blocks")) {
            fault("blocks", "must be a list of {\"name\": ..., \"steps\": [...]}");
        }
        const nlohmann::json* as = find(o, "actions");
        // Unlike "blocks", this list is required, though it may be empty. Without it there is
        // nothing to walk, so reading ends here.
        if (!as || !as->is_array()) return fault("actions", "must be a list of the animal's action buttons");
        for (size_t i = 0; i < as->size(); ++i) action((*as)[i], "actions[" + std::to_string(i) + "]", t, blockNames);
    }

    // The station part: the stage class and the parts its scene wires, which must be the ones
    // the class was built with (the generator's table, stages/station_members.inc).
    void station(const nlohmann::json& s, EncounterTraits& t) {
        if (!s.is_object()) return fault("station", "must be {\"number\", \"class\", ..., \"facts\"}");
        // The type test comes first because get<long long> is meant for numbers. A value written
        // as 2.0 is a floating-point number in the JSON library and is refused, as are 0 and
        // anything above the count of stations.
        const nlohmann::json* n = find(s, "number");
        if (!n || !n->is_number_integer() || n->get<long long>() < 1 ||
            n->get<long long>() > static_cast<long long>(std::size(kStationMembers)))
            fault("station.number",
                  "must be the station's number on the course, 1 to " + std::to_string(std::size(kStationMembers)));
        const StageShape* built = nullptr;
        // `built` is assigned inside the condition, so it stays null both when the class is
        // missing and when it is unknown. An unknown name is still stored in t.stageClass.
        if (text(s, "station.", "class", t.stageClass) && !(built = builtShape(t.stageClass)))
            fault("station.class", "'" + t.stageClass + "' is no stage class (RabbitStage ... AlligatorStage)");
        std::string picture;
        text(s, "station.", "clearedPicture", picture);
        // These four flags are not kept in the traits; they are compared with the built shape
        // below. They are read before that shape is known to exist, so a value of the wrong type
        // is reported either way.
        const bool gate = flag(s, "station.", "gate"), music = flag(s, "station.", "musicButton");
        const bool treat = flag(s, "station.", "treat"), lists = flag(s, "station.", "pieceLists");
        t.findsSlidingPuzzle = flag(s, "station.", "findsSlidingPuzzle");
        if (const nlohmann::json* x = find(s, "extraGame"); x && !x->is_null()) {
            // The chosen value is dropped after the check; only the validity of the word matters
            // here. A null or absent "extraGame" means there is none and passes.
            ExtraGame g{};
            word(s, "station.", "extraGame", kExtraGames, g);
        }
        const nlohmann::json* facts = find(s, "facts");
        // `ok` guards the loop: it is tested before facts->size(), so a missing list is not
        // dereferenced. It turns false at the first bad item, which ends the loop and gives one
        // fault for the list as a whole.
        bool ok = facts && facts->is_array() && facts->size() == kCardFacts;
        for (size_t i = 0; ok && i < facts->size(); ++i)
            ok = (*facts)[i].is_string() && !(*facts)[i].get_ref<const std::string&>().empty();
        if (!ok) fault("station.facts", "must be the " + std::to_string(kCardFacts) + " cards' texts, none empty");
        // Each card's title (on the card and over its fact) and the word of its picture
        // ("Card/<animal>_<n>_<picture>", drawn by the picture table).
        const nlohmann::json* cards = find(s, "cards");
        ok = cards && cards->is_array() && cards->size() == kCardFacts;
        for (size_t i = 0; ok && i < cards->size(); ++i) {
            const nlohmann::json& c = (*cards)[i];
            // A card that is not an object leaves both pointers null, which fails the test below.
            const nlohmann::json* title = c.is_object() ? find(c, "title") : nullptr;
            const nlohmann::json* pic = c.is_object() ? find(c, "picture") : nullptr;
            // find_first_not_of returns npos when each character is a letter from a to z, so
            // "leaf" passes while "Leaf", "leaf2" and "big_leaf" are refused.
            ok = title && title->is_string() && !title->get_ref<const std::string&>().empty() && pic &&
                 pic->is_string() && !pic->get_ref<const std::string&>().empty() &&
                 pic->get_ref<const std::string&>().find_first_not_of("abcdefghijklmnopqrstuvwxyz") ==
                     std::string::npos;
        }
        if (!ok)
            fault("station.cards", "must be the " + std::to_string(kCardFacts) +
                                       " cards' {\"title\": text, \"picture\": a word in small letters}");
        // With no known shape there is nothing to compare, and the missing or unknown class has
        // its fault already.
        if (!built) return;
        const std::string rebuilt = " (run content/tools/make_scenes.py and build the game again)";
        // An empty picture was reported by text() above, so it is skipped here to avoid a second,
        // misleading mismatch.
        if (!picture.empty() && picture != built->clearedPictureField)
            fault("station.clearedPicture", "'" + picture + "', but " + t.stageClass + " was built with '" +
                                                built->clearedPictureField + "'" + rebuilt);
        // Each row holds a key, then the data's flag, then the built one. If the data has "gate":
        // true and the class was built without a gate, the message reads "true, but ... was built
        // without it". An absent key counts as false and so must match a part that was not built.
        const std::pair<const char*, std::pair<bool, bool>> parts[] = {{"gate", {gate, built->gate}},
                                                                       {"musicButton", {music, built->musicButton}},
                                                                       {"treat", {treat, built->treat}},
                                                                       {"pieceLists", {lists, built->pieceLists}}};
        for (const auto& [key, p] : parts)
            if (p.first != p.second)
                fault(std::string("station.") + key, std::string(p.first ? "true" : "false") + ", but " + t.stageClass +
                                                         " was built " + (p.second ? "with" : "without") + " it" +
                                                         rebuilt);
    }

    // Checks the quiz texts and keeps just the number of right answers. The question and the lists
    // themselves are not stored in the traits.
    void quiz(EncounterTraits& t) {
        const nlohmann::json* q = find(o, "quiz");
        if (!q || !q->is_object()) return fault("quiz", "must be {\"question\", \"right\", \"wrong\", \"found\"}");
        std::string question;
        text(*q, "quiz.", "question", question);
        // Returns the list's length, or -1 after reporting that it is missing, empty or holds a
        // bad item. The -1 lets the checks below skip a list that already has its fault.
        auto texts = [&](const char* key) -> long {
            const nlohmann::json* l = find(*q, key);
            bool ok = l && l->is_array() && !l->empty();
            for (size_t i = 0; ok && i < l->size(); ++i)
                ok = (*l)[i].is_string() && !(*l)[i].get_ref<const std::string&>().empty();
            if (!ok) return fault(std::string("quiz.") + key, "must be a list of texts that are not empty"), -1;
            return static_cast<long>(l->size());
        };
        const long right = texts("right");
        texts("wrong");
        const long found = texts("found");
        // Three right answers set t.answers to 3; four, or a single one, give a fault and leave it
        // at 0, the value for unknown traits.
        if (right >= 0 && (right < 2 || right > 3))
            fault("quiz.right", "lists " + std::to_string(right) + " right answers; an encounter has 2 or 3");
        else if (right >= 0)
            t.answers = static_cast<int>(right);
        // Compared only when both lists were readable. With three right answers and two found
        // lines the message says "lists 2 lines for 3 right answers".
        if (right >= 0 && found >= 0 && found != right)
            fault("quiz.found", "lists " + std::to_string(found) + " lines for " + std::to_string(right) +
                                    " right answers (one line for each)");
    }

    // Reads one action button and appends it to t.actions. It is appended even after a fault in
    // one of its fields, so a later action with the same button is still caught as a duplicate;
    // `of` does not hand out traits that have faults.
    void action(const nlohmann::json& a, const std::string& at, EncounterTraits& t,
                const std::vector<std::string>& blockNames) {
        if (!a.is_object()) return fault(at, "must be {\"button\": ..., \"param\" or \"sleep\": ...}");
        EncounterAction act;
        const std::string in = at + ".";
        if (text(a, in, "button", act.button))
            for (const EncounterAction& other : t.actions)
                if (other.button == act.button) fault(in + "button", "'" + act.button + "' has an action already");
        // Only the presence of the keys decides the kind here; their values are checked in the
        // branch that is taken.
        const bool trigger = find(a, "param") != nullptr, sleep = find(a, "sleep") != nullptr;
        if (trigger && sleep) {
            fault(in + "sleep", "an action either triggers a \"param\" or toggles a \"sleep\", not both");
        } else if (trigger) {
            text(a, in, "param", act.param);
        } else if (sleep) {
            // act.param holds the parameter's name for both kinds, and `kind` tells how it is
            // used. Trigger is the default, so the "param" branch has no need to set it.
            act.kind = EncounterAction::ToggleSleep;
            text(a, in, "sleep", act.param);
        } else if (!t.seagull) {
            fault(in + "param",
                  "must name the animation parameter the button triggers (or \"sleep\" the one it toggles)");
        }
        act.guarded = flag(a, in, "guarded");
        if (const nlohmann::json* r = find(a, "releaseAfter")) {
            // Both bounds are allowed, and 0 equals the default, meaning no release. The isfinite
            // test is needed besides the range because a NaN compares false with both bounds and
            // would pass them.
            if (!r->is_number() || !std::isfinite(r->get<double>()) || r->get<double>() < 0 || r->get<double>() > 60)
                fault(in + "releaseAfter", "must be seconds from 0 to 60");
            else
                act.releaseAfter = r->get<float>();
        }
        // word() faults on an absent key, so the check for presence is what makes "food" optional.
        if (find(a, "food")) word(a, in, "food", kFoods, act.food);
        // Also optional, but once given it must match a name gathered from this same entry's
        // "blocks"; blocks of other entries do not count.
        if (find(a, "block") && text(a, in, "block", act.block)) {
            bool known = false;
            for (const std::string& b : blockNames) known = known || b == act.block;
            if (!known) fault(in + "block", "block '" + act.block + "' is not among the entry's blocks");
        }
        t.actions.push_back(std::move(act));
    }
};

// Returns the list inside `doc`, or null after adding a fault. The length is not compared with the
// number of classes here; readAll finds missing and repeated entries itself.
const nlohmann::json* entries(const nlohmann::json& doc, const std::string& file, std::vector<std::string>& problems) {
    if (!doc.is_object()) return problems.push_back(file + ": an encounters file must hold a JSON object"), nullptr;
    auto it = doc.find("encounters");
    if (it == doc.end() || !it->is_array()) {
        problems.push_back(file + ": encounters: field 'encounters': must be a list of the " +
                           std::to_string(std::size(kEncounterClasses)) + " encounters");
        return nullptr;
    }
    return &*it;
}

// An entry that is no object, or has no text as its class, gives an empty string, which equals
// none of the encounter classes. Callers can therefore compare the result without checking the
// entry first.
std::string classOf(const nlohmann::json& e) {
    if (!e.is_object()) return {};
    auto it = e.find("class");
    return it != e.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

// The quiz block comes first, then the actions' blocks in the order of the actions. A block used
// by two actions is listed twice.
std::vector<std::string> EncounterTraits::blocks() const {
    std::vector<std::string> out;
    if (entersOxQuiz) out.emplace_back("OX Quiz");
    for (const EncounterAction& a : actions)
        if (!a.block.empty()) out.push_back(a.block);
    return out;
}

bool EncounterTraits::readAll(const nlohmann::json& doc, const std::string& file, std::vector<std::string>& problems) {
    // The list may already hold faults from other checks, so success is judged by whether it grew,
    // not by whether it is empty.
    const size_t before = problems.size();
    const nlohmann::json* list = entries(doc, file, problems);
    if (!list) return false;
    // `seen` collects the encounter classes met so far and `stages` the stage classes; the loops
    // after this one use them to find what is missing.
    std::vector<std::string> seen, stages;
    for (size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& e = (*list)[i];
        const std::string cls = classOf(e);
        const std::string at = "encounters[" + std::to_string(i) + "]";
        bool member = false;
        for (const char* c : kEncounterClasses) member = member || cls == c;
        if (!member) {
            problems.push_back(file + ": " + at +
                               ": field 'class': must be one of the encounter classes (RabbitAR ... "
                               "GiraffeAR)");
            // The rest of such an entry is not read, since its faults could not be reported under
            // a class.
            continue;
        }
        bool twice = false;
        for (const std::string& s : seen) twice = twice || s == cls;
        if (twice) {
            problems.push_back(file + ": " + cls + ": field 'class': another entry has this class");
            continue;
        }
        // Recorded before the entry is read, so a broken entry is reported for its own faults and
        // not as missing too.
        seen.push_back(cls);
        EncounterTraits t;
        Entry{file, cls, problems, e}.read(t);
        // Either the animal has no station or its class could not be read; an empty name must not
        // be compared with other stations.
        if (t.stageClass.empty()) continue;
        for (const std::string& s : stages)
            if (s == t.stageClass)
                problems.push_back(file + ": " + cls + ": field 'station.class': another entry's station is " + s);
        stages.push_back(t.stageClass);
    }
    for (const char* c : kEncounterClasses) {
        bool found = false;
        for (const std::string& s : seen) found = found || s == c;
        if (!found) problems.push_back(file + ": " + c + ": field 'encounters': has no entry for this encounter");
    }
    // The reverse of the lookup in Entry::station: there each named class must be a built one,
    // here each built class must be named by an entry.
    for (const StationMember& m : kStationMembers) {
        bool found = false;
        for (const std::string& s : stages) found = found || s == m.name;
        if (!found) problems.push_back(file + ": " + m.name + ": field 'station': no entry has this station");
    }
    // An animal met after a station's (the giraffe's "after") names that station's animal.
    for (const nlohmann::json& e : *list) {
        if (!e.is_object() || !e.contains("after")) continue;
        const nlohmann::json& a = e["after"];
        bool known = false;
        // The is_string test stands before the get in the && chain, so an "after" that is not a
        // text leaves `known` false and gets the fault below. An animal whose entry has no
        // "station" does not count as a match.
        for (const nlohmann::json& other : *list)
            known = known || (a.is_string() && other.is_object() && other.contains("station") &&
                              other.value("animal", std::string()) == a.get<std::string>());
        if (!known) problems.push_back(file + ": " + classOf(e) + ": field 'after': must name a station's \"animal\"");
    }
    return problems.size() == before;
}

namespace {
// What the scene list lacks when it names no animals' entries (after the list's file name).
constexpr std::string_view kNoDocument = ": field 'data': names no encounters (\"encounters\": \"encounters.json\")";

// The animals' entries, or why `cls` has none to read.
Outcome<const DataEntry*> entriesFor(const ContentLibrary& content, std::string_view cls) {
    auto doc = content.document(EncounterTraits::kDocument);
    if (!doc && !content.named(EncounterTraits::kDocument))
        return fault(doc.error() + ", which " + std::string(cls) + " reads");
    return doc;
}
}  // namespace

Outcome<EncounterTraits> EncounterTraits::of(const ContentLibrary& content, std::string_view cls) {
    auto read = entriesFor(content, cls);
    if (!read) return read.fault();
    const DataEntry* doc = *read;
    std::vector<std::string> problems;
    // Only the matching entry is read, so a fault in another animal's entry does not stop this
    // one. The first match decides.
    if (const nlohmann::json* list = entries(doc->data, doc->file, problems))
        for (const nlohmann::json& e : *list)
            if (classOf(e) == cls) {
                // Entry refers to a std::string, so the view is copied into a local that lives
                // through the read.
                const std::string name(cls);
                EncounterTraits out;
                Entry{doc->file, name, problems, e}.read(out);
                if (problems.empty()) return out;
                return fault(problems.front());
            }
    // No entry matched. The problem list is non-empty here only if entries() refused the document,
    // and then that reason is the better one to give.
    return fault(problems.empty()
                     ? doc->file + ": " + std::string(cls) + ": field 'encounters': has no entry for this encounter"
                     : problems.front());
}

// Finds the entry by its station's class instead of its own class, then reads all of it. A fault
// anywhere in the entry, even in the quiz or an action, therefore makes the station's traits fail
// too.
Outcome<StationTraits> StationTraits::of(const ContentLibrary& content, std::string_view cls) {
    auto read = entriesFor(content, cls);
    if (!read) return read.fault();
    const DataEntry* doc = *read;
    std::vector<std::string> problems;
    if (const nlohmann::json* list = entries(doc->data, doc->file, problems))
        for (const nlohmann::json& e : *list) {
            const nlohmann::json* st = e.is_object() && e.contains("station") ? &e["station"] : nullptr;
            if (!st || !st->is_object() || st->value("class", std::string()) != cls) continue;
            EncounterTraits t;
            const std::string name = classOf(e);
            Entry{doc->file, name, problems, e}.read(t);
            if (!problems.empty()) return fault(problems.front());
            // The station needs three values of the animal's traits; the music and clear key come
            // from the entry itself, not from its "station" part.
            StationTraits out;
            out.music = t.oxMusic;
            out.clearKey = t.clearKey;
            out.findsSlidingPuzzle = t.findsSlidingPuzzle;
            return out;
        }
    return fault(problems.empty() ? doc->file + ": " + std::string(cls) + ": field 'station': no entry has this station"
                                  : problems.front());
}

void registerEncounterCheck(ClassRegistry& r) {
    // The check is called with a null document when the scene list names none; `file` is then the
    // list's name. The result of readAll is not needed because the faults are already in
    // `problems`.
    r.addDataCheck(EncounterTraits::kDocument,
                   [](const nlohmann::json* doc, const std::string& file, const std::string& /*contentDir*/,
                      std::vector<std::string>& problems) {
                       if (!doc) {
                           problems.push_back(file + std::string(kNoDocument));
                           return;
                       }
                       EncounterTraits::readAll(*doc, file, problems);
                   });
}

template <class Traits>
const Traits& TraitsOnce<Traits>::get(Engine& engine, std::string_view cls) const {
    // A failed read stores default traits, so the fault is logged once and the lookup is not
    // repeated. The stored value belongs to the class asked for first: later calls ignore `cls`,
    // so each object needs its own TraitsOnce.
    if (!read_) {
        auto read = Traits::of(engine.content(), cls);
        if (!read) engine.logError(read.error());
        read_ = read ? std::move(*read) : Traits{};
    }
    return *read_;
}

// The body of get() is in this source file and not in the header, so each traits type that other
// files use needs an instantiation here; without it the program would not link.
template class TraitsOnce<EncounterTraits>;
template class TraitsOnce<StationTraits>;

}  // namespace zt
