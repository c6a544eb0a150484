/*
 * Compiles a pattern into a list of steps and matches text by following all possible positions in
 * that list at once. The Compiler reads by recursive descent: alternatives calls sequence,
 * sequence calls atom, and atom calls alternatives again for a group, each handing back a piece of
 * code that the caller places. matches then keeps the set of steps that may read the next byte,
 * and follow extends that set through splits and jumps. Since follow admits a step at most once
 * per byte, the work for one byte is bounded by the program's size.
 */
#include "platform/content/picture_pattern.h"

namespace zt {
namespace {

using Step = PicturePattern::Step;
using Code = std::vector<Step>;

Step step(Step::Op op, int x = 0, int y = 0) {
    Step s;
    s.op = op, s.x = x, s.y = y;
    return s;
}
Step byteSet(const std::bitset<256>& b) {
    Step s = step(Step::Byte);
    s.bytes = b;
    return s;
}
// Both ways are tried. Targets count from the split itself, so split(1, 3) goes on to the next
// step and to the third one after it.
Step split(int x, int y) { return step(Step::Split, x, y); }
Step jump(int x) { return step(Step::Jump, x); }
// Signed, because repeats need negative offsets.
int size(const Code& c) { return static_cast<int>(c.size()); }

// A recursive-descent reader of the accepted syntax into a program of relative jumps, so that
// pieces are joined by appending.
class Compiler {
public:
    // Keeps a view, so the pattern text must outlive the compiler.
    explicit Compiler(std::string_view p) : p_(p) {}
    std::string error;

    bool run(Code& out) {
        // The outer '^' and '$' are dropped without emitting a step, because matches demands the
        // whole text anyway. In "a\$" the '$' is escaped and stays a plain character.
        if (!p_.empty() && p_.front() == '^') ++at_;
        std::string_view body = p_;
        if (body.size() > at_ && body.back() == '$' && !escaped(body.size() - 1))
            end_ = body.size() - 1;
        else
            end_ = body.size();
        if (!alternatives(out, 0)) return false;
        // At depth 0 alternatives stops early at a ')' that no group opened.
        if (at_ < end_) return fail(p_[at_] == ')' ? "a ')' closes no group" : "unexpected character");
        // Done must come last: it gives the final Byte step a successor, and a jump past the end
        // of a piece always has a step to land on.
        out.push_back(step(Step::Done));
        return true;
    }

private:
    // Whether the byte at i is escaped by an odd number of backslashes before it.
    bool escaped(size_t i) const {
        // Two backslashes before a '$' are one escaped backslash, so the '$' still ends the
        // pattern; one or three make it a plain character.
        size_t n = 0;
        while (i > n && p_[i - n - 1] == '\\') ++n;
        return n % 2 == 1;
    }
    bool fail(const std::string& why) {
        // Reports a position counted from 1, so at_ must stand on the offending byte when this is
        // called: "*a" fails at byte 1.
        error = "at byte " + std::to_string(at_ + 1) + ": " + why;
        return false;
    }
    bool more() const { return at_ < end_; }

    bool alternatives(Code& out, int depth) {
        Code first;
        if (!sequence(first, depth)) return false;
        while (more() && p_[at_] == '|') {
            ++at_;
            Code next;
            if (!sequence(next, depth)) return false;
            // Emits split, first, jump over next, next. "a|b" becomes Split(1,3), Byte a, Jump(2),
            // Byte b, and both ways meet at step 4. For a third branch the joined code becomes
            // `first`, which works because relative targets survive being moved.
            Code joined;
            joined.push_back(split(1, size(first) + 2));
            joined.insert(joined.end(), first.begin(), first.end());
            joined.push_back(jump(size(next) + 1));
            joined.insert(joined.end(), next.begin(), next.end());
            first = std::move(joined);
        }
        out.insert(out.end(), first.begin(), first.end());
        return true;
    }

    // May emit nothing: an empty branch matches the empty text, so "a|" accepts "a" and "".
    bool sequence(Code& out, int depth) {
        while (more() && p_[at_] != '|' && p_[at_] != ')') {
            Code atom;
            if (!this->atom(atom, depth)) return false;
            if (more() && (p_[at_] == '*' || p_[at_] == '+' || p_[at_] == '?')) {
                const char q = p_[at_++];
                // Also turns away lazy forms such as "a+?". A repeat of a group that contains a
                // repeat, "(a*)*", is accepted.
                if (more() && (p_[at_] == '*' || p_[at_] == '+' || p_[at_] == '?' || p_[at_] == '{'))
                    return fail("a repeat of a repeat is not accepted");
                Code r;
                if (q == '*') {
                    // "a*" becomes Split(1,3), Byte a, Jump(-2): the jump returns to the split,
                    // which may leave the loop at once for zero repeats.
                    r.push_back(split(1, size(atom) + 2));
                    r.insert(r.end(), atom.begin(), atom.end());
                    r.push_back(jump(-(size(atom) + 1)));
                } else if (q == '+') {
                    // The atom comes first, so it is read at least once; "a+" is Byte a,
                    // Split(-1,1).
                    r = atom;
                    r.push_back(split(-size(atom), 1));
                } else {
                    r.push_back(split(1, size(atom) + 1));
                    r.insert(r.end(), atom.begin(), atom.end());
                }
                atom = std::move(r);
            } else if (more() && p_[at_] == '{') {
                return fail("counted repeats ({n,m}) are not accepted");
            }
            out.insert(out.end(), atom.begin(), atom.end());
        }
        return true;
    }

    // Needs at_ on an unread byte, which the loop in sequence ensures. Outside a group it emits
    // exactly one Byte step.
    bool atom(Code& out, int depth) {
        const char c = p_[at_];
        std::bitset<256> b;
        if (c == '(') {
            // Limits the recursion through alternatives, sequence and atom, and with it the use of
            // the call stack.
            if (depth >= PicturePattern::kMaxGroups)
                return fail("groups nested deeper than " + std::to_string(PicturePattern::kMaxGroups));
            ++at_;
            // Nothing is captured, so both kinds of group compile to the same code.
            if (p_.substr(at_, 2) == "?:")
                at_ += 2;
            else if (more() && p_[at_] == '?')
                return fail("only plain groups and (?:...) are accepted");
            if (!alternatives(out, depth + 1)) return false;
            if (!more() || p_[at_] != ')') return fail("a group is not closed");
            ++at_;
            return true;
        }
        if (c == '*' || c == '+' || c == '?' || c == '{') return fail("a repeat needs something before it");
        if (c == '^' || c == '$') return fail("'^' and '$' are accepted only at the very start and end");
        if (c == '[') return set(out);
        if (c == '.') {
            // Matching goes byte by byte, so a character of two UTF-8 bytes takes two dots.
            b.set();
            b.reset('\n');
            ++at_;
        } else if (c == '\\') {
            if (!escape(b)) return false;
        } else {
            // Without the cast a byte above 0x7f could be a negative char and a wrong index.
            b.set(static_cast<unsigned char>(c));
            ++at_;
        }
        out.push_back(byteSet(b));
        return true;
    }

    // An escape at at_ (a backslash) into `b`.
    bool escape(std::bitset<256>& b) {
        ++at_;
        if (at_ >= p_.size()) return fail("a pattern cannot end with '\\'");
        const char e = p_[at_++];
        auto range = [&b](int lo, int hi) {
            for (int k = lo; k <= hi; ++k) b.set(static_cast<size_t>(k));
        };
        switch (e) {
            case 'd': range('0', '9'); return true;
            case 'w': range('0', '9'), range('A', 'Z'), range('a', 'z'), b.set('_'); return true;
            case 's': b.set(' '), b.set('\t'), b.set('\n'), b.set('\r'), b.set('\f'), b.set('\v'); return true;
            default: break;
        }
        const bool punct = (e >= 0x21 && e <= 0x2f) || (e >= 0x3a && e <= 0x40) || (e >= 0x5b && e <= 0x60) ||
                           (e >= 0x7b && e <= 0x7e);
        // Letters and digits other than the three classes are refused, so "\b" is not taken for a
        // plain b. at_ steps back so that the fault points at the escaped character.
        if (!punct) {
            --at_;
            return fail(std::string("the escape '\\") + e + "' is not accepted");
        }
        b.set(static_cast<unsigned char>(e));
        return true;
    }

    bool set(Code& out) {
        ++at_;
        std::bitset<256> b;
        bool negate = at_ < end_ && p_[at_] == '^';
        if (negate) ++at_;
        bool first = true;
        while (true) {
            if (at_ >= end_) return fail("a '[' set is not closed");
            char c = p_[at_];
            if (c == ']' && !first) break;
            first = false;
            std::bitset<256> one;
            // Stays -1 after a class such as "\d", which cannot start a range: "[\d-x]" holds the
            // digits, '-' and 'x'.
            int lo = -1;
            if (c == '\\') {
                if (!escape(one)) return false;
                if (one.count() == 1)
                    for (int k = 0; k < 256; ++k)
                        if (one.test(static_cast<size_t>(k))) lo = k;
            } else {
                lo = static_cast<unsigned char>(c);
                one.set(static_cast<size_t>(lo));
                ++at_;
            }
            // A '-' just before the closing ']' is a plain member, as in "[a-]". The test of at_ +
            // 1 keeps the look ahead inside the pattern.
            if (lo >= 0 && at_ + 1 < end_ && p_[at_] == '-' && p_[at_ + 1] != ']') {
                ++at_;
                int hi;
                if (p_[at_] == '\\') {
                    std::bitset<256> h;
                    if (!escape(h)) return false;
                    // Refuses a class as the end of a range, "[a-\d]", and guarantees that the
                    // search for hi below finds a bit.
                    if (h.count() != 1) return fail("a range must end at one character");
                    hi = 0;
                    while (!h.test(static_cast<size_t>(hi))) ++hi;
                } else {
                    hi = static_cast<unsigned char>(p_[at_++]);
                }
                if (hi < lo) return fail("a range runs backwards");
                for (int k = lo; k <= hi; ++k) one.set(static_cast<size_t>(k));
            }
            b |= one;
        }
        ++at_;
        // Flips all 256 bytes, so "[^a]" accepts a newline, which "." does not.
        if (negate) b.flip();
        out.push_back(byteSet(b));
        return true;
    }

    std::string_view p_;
    // at_ is the next byte to read; end_ is one past the last, with a closing '$' left out.
    size_t at_ = 0, end_ = 0;
};

// Adds the thread at pc and every step reached from it without reading a byte, once each.
void follow(const Code& code, int pc, std::vector<int>& into, std::vector<unsigned>& seen, unsigned mark,
            std::vector<int>& stack) {
    stack.push_back(pc);
    // An explicit stack replaces recursion. The mark test also ends cycles that read no byte, as
    // in "(a*)*", and a new mark for each text byte saves clearing `seen`.
    while (!stack.empty()) {
        int at = stack.back();
        stack.pop_back();
        if (seen[static_cast<size_t>(at)] == mark) continue;
        seen[static_cast<size_t>(at)] = mark;
        const Step& s = code[static_cast<size_t>(at)];
        if (s.op == Step::Jump) {
            stack.push_back(at + s.x);
        } else if (s.op == Step::Split) {
            stack.push_back(at + s.y);
            stack.push_back(at + s.x);
        } else {
            // Only Byte and Done steps get here; splits and jumps have been resolved.
            into.push_back(at);
        }
    }
}

}  // namespace

Outcome<PicturePattern> PicturePattern::compile(std::string_view pattern) {
    if (pattern.size() > kMaxLength) return fault("longer than " + std::to_string(kMaxLength) + " bytes");
    PicturePattern out;
    Compiler c(pattern);
    if (!c.run(out.program_)) return fault(c.error);
    return out;
}

bool PicturePattern::matches(std::string_view text) const {
    std::vector<int> now, next, stack;
    std::vector<unsigned> seen(program_.size(), 0);
    // Starts at 1 because `seen` is filled with 0, which means not visited.
    unsigned mark = 1;
    follow(program_, 0, now, seen, mark, stack);
    for (char ch : text) {
        const auto b = static_cast<unsigned char>(ch);
        next.clear();
        ++mark;
        for (int pc : now) {
            const Step& s = program_[static_cast<size_t>(pc)];
            // A Done step is dropped when another byte follows. Pattern "a" on "ab" holds just
            // Done after 'a', so 'b' empties the set and the match fails.
            if (s.op == Step::Byte && s.bytes.test(b)) follow(program_, pc + 1, next, seen, mark, stack);
        }
        now.swap(next);
        if (now.empty()) return false;
    }
    // The text is used up here, so a Done among the live steps means the whole of it matched.
    for (int pc : now)
        if (program_[static_cast<size_t>(pc)].op == Step::Done) return true;
    return false;
}

}  // namespace zt
