#include "engine/io/Preferences.h"

#include <sqlite3.h>

#include <filesystem>
#include <mutex>
#include <stdexcept>

#include "engine/platform/Application.h"

namespace engine {
namespace {

enum Kind { KindInt = 0, KindFloat = 1, KindString = 2 };

struct Store {
    std::mutex mutex;
    sqlite3* db = nullptr;

    void OpenLocked(const std::string& file) {
        CloseLocked();
        std::filesystem::path path(file);
        if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
        if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
            std::string message = db ? sqlite3_errmsg(db) : "out of memory";
            sqlite3_close(db);
            db = nullptr;
            throw std::runtime_error("cannot open preferences " + file + ": " + message);
        }
        sqlite3_busy_timeout(db, 5000); // another process on the same folder holds it a moment: wait for it
        Exec("PRAGMA journal_mode=WAL");
        Exec("PRAGMA synchronous=FULL");
        Exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value)");
    }
    void CloseLocked() {
        if (db) sqlite3_close(db);
        db = nullptr;
    }
    void Ensure() {
        if (!db) OpenLocked(Application::persistentDataPath() + "/preferences.db");
    }
    void Exec(const char* sql) {
        char* error = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            std::string message = error ? error : "";
            sqlite3_free(error);
            throw std::runtime_error("preferences: " + message);
        }
    }
};

Store& TheStore() {
    static Store store;
    return store;
}

// One prepared statement, finalised on every path.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("preferences: ") + sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    sqlite3_stmt* get() { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

template <class Bind> void Put(const std::string& key, Kind kind, Bind bindValue) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.Ensure();
    Statement st(s.db, "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                       "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
    sqlite3_bind_text(st.get(), 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(st.get(), 2, kind);
    bindValue(st.get());
    if (sqlite3_step(st.get()) != SQLITE_DONE)
        throw std::runtime_error(std::string("preferences: ") + sqlite3_errmsg(s.db));
}

template <class T, class Read> T Get(const std::string& key, Kind kind, T fallback, Read read) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.Ensure();
    Statement st(s.db, "SELECT kind, value FROM prefs WHERE key = ?1");
    sqlite3_bind_text(st.get(), 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(st.get()) != SQLITE_ROW || sqlite3_column_int(st.get(), 0) != kind) return fallback;
    return read(st.get());
}

} // namespace

void Preferences::Open(const std::string& file) {
    std::lock_guard lock(TheStore().mutex);
    TheStore().OpenLocked(file);
}

void Preferences::Close() {
    std::lock_guard lock(TheStore().mutex);
    TheStore().CloseLocked();
}

void Preferences::SetInt(const std::string& key, std::int32_t value) {
    Put(key, KindInt, [&](sqlite3_stmt* st) { sqlite3_bind_int(st, 3, value); });
}
void Preferences::SetFloat(const std::string& key, float value) {
    Put(key, KindFloat, [&](sqlite3_stmt* st) { sqlite3_bind_double(st, 3, value); });
}
void Preferences::SetString(const std::string& key, const std::string& value) {
    Put(key, KindString, [&](sqlite3_stmt* st) {
        sqlite3_bind_text(st, 3, value.c_str(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    });
}

std::int32_t Preferences::GetInt(const std::string& key, std::int32_t defaultValue) {
    return Get<std::int32_t>(key, KindInt, defaultValue, [](sqlite3_stmt* st) { return sqlite3_column_int(st, 1); });
}
float Preferences::GetFloat(const std::string& key, float defaultValue) {
    return Get<float>(key, KindFloat, defaultValue,
                      [](sqlite3_stmt* st) { return static_cast<float>(sqlite3_column_double(st, 1)); });
}
std::string Preferences::GetString(const std::string& key, const std::string& defaultValue) {
    return Get<std::string>(key, KindString, defaultValue, [](sqlite3_stmt* st) {
        auto* text = sqlite3_column_text(st, 1);
        return std::string(text ? reinterpret_cast<const char*>(text) : "", sqlite3_column_bytes(st, 1));
    });
}

bool Preferences::HasKey(const std::string& key) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.Ensure();
    Statement st(s.db, "SELECT 1 FROM prefs WHERE key = ?1");
    sqlite3_bind_text(st.get(), 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    return sqlite3_step(st.get()) == SQLITE_ROW;
}

void Preferences::DeleteKey(const std::string& key) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.Ensure();
    Statement st(s.db, "DELETE FROM prefs WHERE key = ?1");
    sqlite3_bind_text(st.get(), 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_step(st.get());
}

void Preferences::DeleteAll() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.Ensure();
    s.Exec("DELETE FROM prefs");
}

} // namespace engine
