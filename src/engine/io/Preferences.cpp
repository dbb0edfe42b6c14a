#include "engine/io/Preferences.h"

#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <variant>

#include "engine/platform/Application.h"
#include "engine/scene/Log.h"

namespace engine {
namespace {

enum Kind { KindInt = 0, KindFloat = 1, KindString = 2 };

using Value = std::variant<std::int32_t, float, std::string>; // index = Kind

// One prepared statement, finalised on every path; `ok()` is false when it could not be prepared.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) stmt_ = nullptr;
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return stmt_ != nullptr; }
    sqlite3_stmt* get() { return stmt_; }
    void BindKey(const std::string& key) {
        sqlite3_bind_text(stmt_, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Writes that the file has not taken yet (a full disk, a store that cannot be opened) wait in memory,
// newest value per key, and are written with the next write or at Close. Reads see them first, so
// the process goes on with the values it set; a failure is logged once until a write succeeds again.
struct Store {
    std::mutex mutex;
    sqlite3* db = nullptr;
    std::string file;
    std::map<std::string, std::optional<Value>> pending; // nothing: deleted
    bool pendingDeleteAll = false;
    bool failing = false;

    void Fail(const std::string& what) {
        if (failing) return;
        failing = true;
        Log::Error("preferences: " + what + " (values are kept in memory and written later)");
    }
    std::string Error() const { return db ? sqlite3_errmsg(db) : "out of memory"; }

    bool Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

    // The file, opened and set up; false (logged once) when that cannot be done now.
    bool Ensure() {
        if (db) return true;
        if (file.empty()) file = Application::persistentDataPath() + "/preferences.db";
        std::error_code ec;
        std::filesystem::path path(file);
        if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
        bool ok = sqlite3_open(file.c_str(), &db) == SQLITE_OK;
        if (ok) {
            sqlite3_busy_timeout(db, 5000); // another process on the same folder holds it a moment: wait for it
            ok = Exec("PRAGMA journal_mode=WAL") && Exec("PRAGMA synchronous=FULL") &&
                 Exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value)");
        }
        if (!ok) {
            Fail("cannot open " + file + ": " + Error());
            CloseDb();
        }
        return ok;
    }
    void CloseDb() {
        if (db) sqlite3_close(db);
        db = nullptr;
    }

    bool WriteOne(const std::string& key, const std::optional<Value>& value) {
        Statement st(db, value ? "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                                 "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value"
                               : "DELETE FROM prefs WHERE key = ?1");
        if (!st.ok()) return false;
        st.BindKey(key);
        if (value) {
            sqlite3_bind_int(st.get(), 2, static_cast<int>(value->index()));
            if (auto* i = std::get_if<std::int32_t>(&*value)) sqlite3_bind_int(st.get(), 3, *i);
            if (auto* f = std::get_if<float>(&*value)) sqlite3_bind_double(st.get(), 3, *f);
            if (auto* s = std::get_if<std::string>(&*value))
                sqlite3_bind_text(st.get(), 3, s->c_str(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
        }
        return sqlite3_step(st.get()) == SQLITE_DONE;
    }

    // Every waiting write in one transaction: all of them reach the file or none does.
    void Flush() {
        if ((pending.empty() && !pendingDeleteAll) || !Ensure()) return;
        bool ok = Exec("BEGIN IMMEDIATE");
        if (ok && pendingDeleteAll) ok = Exec("DELETE FROM prefs");
        for (auto it = pending.begin(); ok && it != pending.end(); ++it) ok = WriteOne(it->first, it->second);
        if (ok) ok = Exec("COMMIT");
        if (!ok) {
            std::string why = Error();
            Exec("ROLLBACK");
            return Fail(why);
        }
        Forget();
    }

    void Forget() {
        pending.clear();
        pendingDeleteAll = false;
        failing = false;
    }

    void Put(const std::string& key, std::optional<Value> value) {
        pending[key] = std::move(value);
        Flush();
    }

    // The value of `key`: a waiting write, else the file's; nothing when missing or unreadable.
    std::optional<Value> Read(const std::string& key) {
        if (auto it = pending.find(key); it != pending.end()) return it->second;
        if (pendingDeleteAll || !Ensure()) return std::nullopt;
        Statement st(db, "SELECT kind, value FROM prefs WHERE key = ?1");
        if (!st.ok()) return std::nullopt;
        st.BindKey(key);
        if (sqlite3_step(st.get()) != SQLITE_ROW) return std::nullopt;
        switch (sqlite3_column_int(st.get(), 0)) {
        case KindInt: return Value(std::int32_t{sqlite3_column_int(st.get(), 1)});
        case KindFloat: return Value(static_cast<float>(sqlite3_column_double(st.get(), 1)));
        case KindString: {
            auto* text = sqlite3_column_text(st.get(), 1);
            return Value(
                std::string(text ? reinterpret_cast<const char*>(text) : "", sqlite3_column_bytes(st.get(), 1)));
        }
        default: return std::nullopt;
        }
    }
};

Store& TheStore() {
    static Store store;
    return store;
}

template <class T> T Get(const std::string& key, T fallback) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    auto value = s.Read(key);
    const T* typed = value ? std::get_if<T>(&*value) : nullptr;
    return typed ? *typed : fallback;
}

void Put(const std::string& key, std::optional<Value> value) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.Put(key, std::move(value));
}

} // namespace

void Preferences::Open(const std::string& file) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.Flush();
    s.CloseDb();
    if (file != s.file) s.Forget(); // what another store could not take is not this one's
    s.file = file;
    s.Ensure();
}

void Preferences::Close() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.Flush();
    s.CloseDb();
    s.Forget();
    s.file.clear();
}

void Preferences::SetInt(const std::string& key, std::int32_t value) { Put(key, Value(value)); }
void Preferences::SetFloat(const std::string& key, float value) { Put(key, Value(value)); }
void Preferences::SetString(const std::string& key, const std::string& value) { Put(key, Value(value)); }

std::int32_t Preferences::GetInt(const std::string& key, std::int32_t defaultValue) { return Get(key, defaultValue); }
float Preferences::GetFloat(const std::string& key, float defaultValue) { return Get(key, defaultValue); }
std::string Preferences::GetString(const std::string& key, const std::string& defaultValue) {
    return Get(key, defaultValue);
}

bool Preferences::HasKey(const std::string& key) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    return s.Read(key).has_value();
}

void Preferences::DeleteKey(const std::string& key) { Put(key, std::nullopt); }

void Preferences::DeleteAll() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.pending.clear();
    s.pendingDeleteAll = true;
    s.Flush();
}

} // namespace engine
