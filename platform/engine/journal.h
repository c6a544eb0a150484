#pragma once
// What the game did that a player would notice, in order: the transcript of a scripted run and
// what its expectations read.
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

class Journal {
public:
    void add(Event kind, std::string text, uint64_t frame) {
        entries_.push_back({kind, std::move(text), frame});
        if (listener_) listener_(entries_.back());
    }
    const std::vector<JournalEntry>& entries() const { return entries_; }
    void setListener(std::function<void(const JournalEntry&)> l) { listener_ = std::move(l); }

private:
    std::vector<JournalEntry> entries_;
    std::function<void(const JournalEntry&)> listener_;
};

}  // namespace zt
