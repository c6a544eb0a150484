#pragma once
// A preference store that reports every write on a file descriptor, for the kill check: a
// "try" line before the write and an "ack" line once the store has committed it (a "fail" line
// when it could not). Lines are JSON, written with one write(2) each, so that a kill at any
// moment leaves whole lines behind.
#include <unistd.h>

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "hosts/headless/sqlite_prefs.h"

namespace zt {

class AckedPrefs final : public PrefStore {
public:
    AckedPrefs(SqlitePrefs& store, int fd) : store_(store), fd_(fd) {}

    std::string getString(std::string_view key) const override { return store_.getString(key); }
    int32_t getInt(std::string_view key) const override { return store_.getInt(key); }
    float getFloat(std::string_view key) const override { return store_.getFloat(key); }
    bool hasKey(std::string_view key) const override { return store_.hasKey(key); }
    void setString(std::string_view key, std::string_view value) override {
        write("s", key, std::string(value), [&] { store_.setString(key, value); });
    }
    void setInt(std::string_view key, int32_t value) override {
        write("i", key, value, [&] { store_.setInt(key, value); });
    }
    void setFloat(std::string_view key, float value) override {
        write("f", key, value, [&] { store_.setFloat(key, value); });
    }
    void deleteKey(std::string_view key) override {
        write("d", key, nullptr, [&] { store_.deleteKey(key); });
    }
    void deleteAll() override {
        write("clear", "", nullptr, [&] { store_.deleteAll(); });
    }

private:
    template <class V, class F>
    void write(const char* kind, std::string_view key, const V& value, F&& apply) {
        nlohmann::json line = {{"kind", kind}, {"key", std::string(key)}, {"value", value}};
        send("try", line);
        apply();
        send(store_.lastWriteError().empty() ? "ack" : "fail", line);
    }
    void send(const char* op, nlohmann::json line) const {
        line["op"] = op;
        std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
        for (size_t done = 0; done < text.size();) {
            ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
            if (n <= 0) return;
            done += static_cast<size_t>(n);
        }
    }

    SqlitePrefs& store_;
    int fd_;
};

}  // namespace zt
