#pragma once
// What the game did that a player would notice, in order: the transcript of a scripted run and
// what its expectations read.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zt {

enum class Event { SceneLoaded, BlockStarted, Sound, Vibrated, Opened, Log, Error };

const char* eventName(Event e);

struct JournalEntry {
    Event kind;
    std::string text;
    uint64_t frame;
};

// Everything is kept unless a limit is set (the phone sets one, so hours of play do not grow
// it without end): then at least the last `limit` entries are kept, and at most twice as many.
class Journal {
public:
    void add(Event kind, std::string text, uint64_t frame) {
        if (limit_ && entries_.size() >= 2 * limit_) {
            size_t drop = entries_.size() - limit_ + 1;
            entries_.erase(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(drop));
            dropped_ += drop;
        }
        entries_.push_back({kind, std::move(text), frame});
        if (listener_) listener_(entries_.back());
    }
    // The entries kept; the first of them is entry number `dropped()` of the whole run.
    const std::vector<JournalEntry>& entries() const { return entries_; }
    size_t dropped() const { return dropped_; }
    void setLimit(size_t limit) { limit_ = limit; }
    void setListener(std::function<void(const JournalEntry&)> l) { listener_ = std::move(l); }

private:
    std::vector<JournalEntry> entries_;
    size_t dropped_ = 0, limit_ = 0;
    std::function<void(const JournalEntry&)> listener_;
};

}  // namespace zt
