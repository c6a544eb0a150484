#pragma once
// Preferences kept in an SQLite file. Reads come from memory; each write is committed to the
// file before the call returns, so a killed process loses nothing it was told was saved.
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/outcome.h"
#include "platform/services/prefs.h"
#include "platform/sim/memory_prefs.h"

struct sqlite3;
struct sqlite3_stmt;

namespace zt {

class SqlitePrefs : public PrefStore {
public:
    // Opens or creates the store at `path`; a fault naming the file and why when it is not a
    // usable store (unreadable, not a database, damaged).
    static Outcome<std::unique_ptr<SqlitePrefs>> open(const std::string& path);
    ~SqlitePrefs() override;
    SqlitePrefs(const SqlitePrefs&) = delete;
    SqlitePrefs& operator=(const SqlitePrefs&) = delete;

    std::string getString(std::string_view key) const override { return cache_.getString(key); }
    int32_t getInt(std::string_view key) const override { return cache_.getInt(key); }
    float getFloat(std::string_view key) const override { return cache_.getFloat(key); }
    bool hasKey(std::string_view key) const override { return cache_.hasKey(key); }
    void setString(std::string_view key, std::string_view value) override;
    void setInt(std::string_view key, int32_t value) override;
    void setFloat(std::string_view key, float value) override;
    void deleteKey(std::string_view key) override;
    void deleteAll() override;

    // Everything stored, as read from the file and written since.
    const MemoryPrefs& contents() const { return cache_; }

    // Why the most recent failed write failed; empty while every write has been committed.
    const std::string& lastWriteError() const { return writeError_; }

private:
    struct CloseDb {
        void operator()(sqlite3* db) const;
    };
    struct Finalize {
        void operator()(sqlite3_stmt* stmt) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, Finalize>;

    SqlitePrefs();
    Outcome<Statement> prepare(const char* sql) const;
    // Runs a fixed statement and returns the first column of its first row ("" when none).
    Outcome<std::string> firstColumn(const char* sql) const;
    Outcome<> load();
    void commit(sqlite3_stmt* stmt);

    std::unique_ptr<sqlite3, CloseDb> db_;  // declared first so statements are finalized before it closes
    Statement put_, remove_, clear_;
    MemoryPrefs cache_;
    std::string writeError_;
};

}  // namespace zt
