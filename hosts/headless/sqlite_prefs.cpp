#include "hosts/headless/sqlite_prefs.h"

#include <sqlite3.h>

#include <cstdint>
#include <utility>

namespace zt {
namespace {

// The type column, so an int stays an int and a numeric-looking string stays a string.
enum : int { kString = 0, kInt = 1, kFloat = 2 };

void bindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    // An empty view may carry a null pointer, which SQLite would store as NULL rather than "".
    sqlite3_bind_text64(stmt, index, text.data() ? text.data() : "", text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string columnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

}  // namespace

void SqlitePrefs::CloseDb::operator()(sqlite3* db) const { sqlite3_close(db); }
void SqlitePrefs::Finalize::operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }

SqlitePrefs::SqlitePrefs() = default;
SqlitePrefs::~SqlitePrefs() = default;

Outcome<std::unique_ptr<SqlitePrefs>> SqlitePrefs::open(const std::string& path) {
    auto cannot = [&](const std::string& why) { return fault("cannot open prefs store '" + path + "': " + why); };
    std::unique_ptr<SqlitePrefs> p(new SqlitePrefs);
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    p->db_.reset(raw);  // a failed open still hands back a handle that must be closed
    if (rc != SQLITE_OK) return cannot(raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
    sqlite3_busy_timeout(p->db_.get(), 2000);
    // WAL makes a commit one append to the log; FULL syncs that append on every commit, so a
    // write outlives a power cut as well as a killed process. Prefs change rarely enough.
    auto wal = p->firstColumn("PRAGMA journal_mode=WAL");
    if (!wal) return cannot(wal.error());
    if (*wal != "wal") return cannot("cannot use a write-ahead log");
    if (auto sync = p->firstColumn("PRAGMA synchronous=FULL"); !sync) return cannot(sync.error());
    // Damage in pages the load never reads would otherwise surface later as a lost write.
    auto verdict = p->firstColumn("PRAGMA quick_check");
    if (!verdict) return cannot(verdict.error());
    if (*verdict != "ok") return cannot("damaged file: " + *verdict);
    if (auto table = p->firstColumn("CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, type INTEGER, value)"); !table)
        return cannot(table.error());
    if (auto loaded = p->load(); !loaded) return cannot(loaded.error());
    for (auto [into, sql] :
         {std::pair{&p->put_, "INSERT OR REPLACE INTO kv(key, type, value) VALUES(?1, ?2, ?3)"},
          std::pair{&p->remove_, "DELETE FROM kv WHERE key = ?1"}, std::pair{&p->clear_, "DELETE FROM kv"}}) {
        auto stmt = p->prepare(sql);
        if (!stmt) return cannot(stmt.error());
        *into = std::move(*stmt);
    }
    return p;
}

Outcome<SqlitePrefs::Statement> SqlitePrefs::prepare(const char* sql) const {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_.get(), sql, -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return fault(sqlite3_errmsg(db_.get()));
    }
    return Statement(stmt);
}

Outcome<std::string> SqlitePrefs::firstColumn(const char* sql) const {
    auto stmt = prepare(sql);
    if (!stmt) return stmt.fault();
    const int rc = sqlite3_step(stmt->get());
    if (rc == SQLITE_ROW) return columnText(stmt->get(), 0);
    if (rc != SQLITE_DONE) return fault(sqlite3_errmsg(db_.get()));
    return std::string();
}

Outcome<> SqlitePrefs::load() {
    auto select = prepare("SELECT key, type, value FROM kv");
    if (!select) return select.fault();
    int rc;
    while ((rc = sqlite3_step(select->get())) == SQLITE_ROW) {
        sqlite3_stmt* row = select->get();
        const std::string key = columnText(row, 0);
        switch (sqlite3_column_int(row, 1)) {
            case kString: cache_.setString(key, columnText(row, 2)); break;
            case kInt: cache_.setInt(key, static_cast<int32_t>(sqlite3_column_int64(row, 2))); break;
            case kFloat: cache_.setFloat(key, static_cast<float>(sqlite3_column_double(row, 2))); break;
            default: break;  // a type a later version added: leave it alone rather than misread it
        }
    }
    if (rc != SQLITE_DONE) return fault(sqlite3_errmsg(db_.get()));
    return {};
}

// Outside an explicit transaction each statement commits when it finishes stepping.
void SqlitePrefs::commit(sqlite3_stmt* stmt) {
    if (sqlite3_step(stmt) != SQLITE_DONE) writeError_ = sqlite3_errmsg(db_.get());
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
}

// The cache takes the new value even if the commit fails, so the running game keeps seeing
// its own change; lastWriteError() tells the host that it was not saved.
void SqlitePrefs::setString(std::string_view key, std::string_view value) {
    cache_.setString(key, value);
    bindText(put_.get(), 1, key);
    sqlite3_bind_int(put_.get(), 2, kString);
    bindText(put_.get(), 3, value);
    commit(put_.get());
}

void SqlitePrefs::setInt(std::string_view key, int32_t value) {
    cache_.setInt(key, value);
    bindText(put_.get(), 1, key);
    sqlite3_bind_int(put_.get(), 2, kInt);
    sqlite3_bind_int(put_.get(), 3, value);
    commit(put_.get());
}

void SqlitePrefs::setFloat(std::string_view key, float value) {
    cache_.setFloat(key, value);
    bindText(put_.get(), 1, key);
    sqlite3_bind_int(put_.get(), 2, kFloat);
    sqlite3_bind_double(put_.get(), 3, value);  // a float widens to double exactly
    commit(put_.get());
}

void SqlitePrefs::deleteKey(std::string_view key) {
    cache_.deleteKey(key);
    bindText(remove_.get(), 1, key);
    commit(remove_.get());
}

void SqlitePrefs::deleteAll() {
    cache_.deleteAll();
    commit(clear_.get());
}

}  // namespace zt
