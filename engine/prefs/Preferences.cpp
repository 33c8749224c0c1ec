#include "engine/prefs/Preferences.h"

#include <sqlite3.h>

#include <stdexcept>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/loop/Engine.h"

namespace engine {

struct Preferences::Row {
    long long i = 0;
    double f = 0;
    std::string s;
};

namespace {
const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL,"
    " value"
    ") WITHOUT ROWID;";

void Exec(sqlite3* db, const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::string msg = err ? err : "unknown error";
        sqlite3_free(err);
        throw std::runtime_error(std::string("preferences: ") + sql + ": " + msg);
    }
}
}  // namespace

sqlite3* Preferences::OpenChecked(const std::filesystem::path& file, std::string& error) {
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    if (sqlite3_open_v2(file.string().c_str(), &db, flags, nullptr) != SQLITE_OK) {
        error = db ? sqlite3_errmsg(db) : "cannot open";
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 2000);
    try {
        // WAL with FULL sync: each committed write is on disk before the call returns.
        Exec(db, "PRAGMA journal_mode=WAL;");
        Exec(db, "PRAGMA synchronous=FULL;");
        Exec(db, kSchema);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA quick_check;", -1, &st, nullptr) != SQLITE_OK) {
            throw std::runtime_error(sqlite3_errmsg(db));
        }
        std::string result;
        if (sqlite3_step(st) == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(st, 0);
            result = t ? reinterpret_cast<const char*>(t) : "";
        }
        sqlite3_finalize(st);
        if (result != "ok") throw std::runtime_error("integrity check failed: " + result);
        // The table must have the shape we write.
        if (sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs LIMIT 1;", -1, &st, nullptr) != SQLITE_OK) {
            throw std::runtime_error(sqlite3_errmsg(db));
        }
        sqlite3_finalize(st);
    } catch (const std::exception& e) {
        error = e.what();
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

std::unique_ptr<Preferences> Preferences::Open(const std::filesystem::path& file) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::string error;
    sqlite3* db = OpenChecked(file, error);
    if (!db && !std::filesystem::exists(file, ec)) {
        throw std::runtime_error("preferences: cannot create " + file.string() + ": " + error);
    }
    if (!db) {
        // Move the unreadable store aside (with its WAL files) and start fresh.
        std::filesystem::path aside;
        for (int n = 1;; ++n) {
            aside = file;
            aside += ".corrupt-" + std::to_string(n);
            if (!std::filesystem::exists(aside, ec)) break;
        }
        Log::Error("preferences store " + file.string() + " is unreadable (" + error + "); moved it to " +
                   aside.string() + " and started a fresh one");
        std::filesystem::rename(file, aside, ec);
        for (const char* suffix : {"-wal", "-shm"}) {
            std::filesystem::path side = file;
            side += suffix;
            std::filesystem::path sideAside = aside;
            sideAside += suffix;
            if (std::filesystem::exists(side, ec)) std::filesystem::rename(side, sideAside, ec);
        }
        db = OpenChecked(file, error);
        if (!db) throw std::runtime_error("preferences: cannot create " + file.string() + ": " + error);
    }
    return std::unique_ptr<Preferences>(new Preferences(db, file));
}

std::unique_ptr<Preferences> Preferences::OpenInMemory() {
    sqlite3* db = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK) throw std::runtime_error("preferences: no in-memory store");
    Exec(db, kSchema);
    return std::unique_ptr<Preferences>(new Preferences(db, {}));
}

Preferences::Preferences(sqlite3* db, std::filesystem::path file) : db_(db), file_(std::move(file)) { Prepare(); }

Preferences::~Preferences() {
    sqlite3_finalize(get_);
    sqlite3_finalize(put_);
    sqlite3_finalize(del_);
    sqlite3_close(db_);
}

void Preferences::Check(int rc, const char* what) const {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        throw std::runtime_error(std::string("preferences: ") + what + ": " + sqlite3_errmsg(db_));
    }
}

void Preferences::Prepare() {
    Check(sqlite3_prepare_v2(db_, "SELECT kind, value FROM prefs WHERE key = ?1;", -1, &get_, nullptr), "prepare");
    Check(sqlite3_prepare_v2(db_,
                             "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                             "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value;",
                             -1, &put_, nullptr),
          "prepare");
    Check(sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1;", -1, &del_, nullptr), "prepare");
}

bool Preferences::Read(std::string_view key, Kind kind, Row& out) const {
    sqlite3_reset(get_);
    sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(get_);
    Check(rc, "read");
    bool found = false;
    if (rc == SQLITE_ROW && sqlite3_column_int(get_, 0) == static_cast<int>(kind)) {
        found = true;
        switch (kind) {
            case Kind::Int: out.i = sqlite3_column_int64(get_, 1); break;
            case Kind::Float: out.f = sqlite3_column_double(get_, 1); break;
            case Kind::String: {
                const unsigned char* t = sqlite3_column_text(get_, 1);
                out.s.assign(t ? reinterpret_cast<const char*>(t) : "",
                             static_cast<size_t>(sqlite3_column_bytes(get_, 1)));
                break;
            }
        }
    }
    sqlite3_reset(get_);
    return found;
}

void Preferences::Write(std::string_view key, Kind kind, const void* value) {
    sqlite3_reset(put_);
    sqlite3_bind_text(put_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(put_, 2, static_cast<int>(kind));
    switch (kind) {
        case Kind::Int: sqlite3_bind_int64(put_, 3, *static_cast<const int*>(value)); break;
        case Kind::Float: sqlite3_bind_double(put_, 3, *static_cast<const float*>(value)); break;
        case Kind::String: {
            auto* s = static_cast<const std::string_view*>(value);
            sqlite3_bind_text(put_, 3, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
            break;
        }
    }
    const int rc = sqlite3_step(put_);
    sqlite3_reset(put_);
    Check(rc, "write");
}

int Preferences::GetInt(std::string_view key, int def) const {
    Row r;
    return Read(key, Kind::Int, r) ? static_cast<int>(r.i) : def;
}
float Preferences::GetFloat(std::string_view key, float def) const {
    Row r;
    return Read(key, Kind::Float, r) ? static_cast<float>(r.f) : def;
}
std::string Preferences::GetString(std::string_view key, std::string_view def) const {
    Row r;
    return Read(key, Kind::String, r) ? r.s : std::string(def);
}
void Preferences::SetInt(std::string_view key, int v) { Write(key, Kind::Int, &v); }
void Preferences::SetFloat(std::string_view key, float v) { Write(key, Kind::Float, &v); }
void Preferences::SetString(std::string_view key, std::string_view v) { Write(key, Kind::String, &v); }

bool Preferences::HasKey(std::string_view key) const {
    sqlite3_reset(get_);
    sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(get_);
    sqlite3_reset(get_);
    Check(rc, "read");
    return rc == SQLITE_ROW;
}

void Preferences::DeleteKey(std::string_view key) {
    sqlite3_reset(del_);
    sqlite3_bind_text(del_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(del_);
    sqlite3_reset(del_);
    Check(rc, "delete");
}

void Preferences::DeleteAll() { Exec(db_, "DELETE FROM prefs;"); }

int PlayerPrefs::GetInt(std::string_view k, int d) { return Engine::Current().prefs().GetInt(k, d); }
float PlayerPrefs::GetFloat(std::string_view k, float d) { return Engine::Current().prefs().GetFloat(k, d); }
std::string PlayerPrefs::GetString(std::string_view k, std::string_view d) {
    return Engine::Current().prefs().GetString(k, d);
}
void PlayerPrefs::SetInt(std::string_view k, int v) { Engine::Current().prefs().SetInt(k, v); }
void PlayerPrefs::SetFloat(std::string_view k, float v) { Engine::Current().prefs().SetFloat(k, v); }
void PlayerPrefs::SetString(std::string_view k, std::string_view v) { Engine::Current().prefs().SetString(k, v); }
bool PlayerPrefs::HasKey(std::string_view k) { return Engine::Current().prefs().HasKey(k); }
void PlayerPrefs::DeleteKey(std::string_view k) { Engine::Current().prefs().DeleteKey(k); }
void PlayerPrefs::DeleteAll() { Engine::Current().prefs().DeleteAll(); }

}  // namespace engine
