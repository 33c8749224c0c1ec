/*
 * Keeps typed key-value settings in an SQLite file, with a copy in memory for times when the file
 * cannot be used. Each setter wraps its work in a Change and gives it to Apply, which queues it
 * and lets Flush run the whole queue in one database transaction. If the store refuses, the queue
 * stays, the change is run on the memory copy, and RetryPending or FlushBeforeExit tries again
 * later. Reads go to the store while nothing waits and no problem is set, and to the memory copy
 * otherwise.
 */
#include "engine/prefs/Preferences.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <climits>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "engine/core/Log.h"
#include "engine/loop/Engine.h"

namespace engine {

namespace {
// `value` has no declared type, so SQLite keeps integers, floats and text as they were bound;
// `kind` tells which of them to read back.
const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL,"
    " value"
    ") WITHOUT ROWID;";

// Flush compares a Trouble's text with this one to tell a busy store from other refusals, so code
// that reports a busy store must use this constant.
const char* const kInUse = "the store is in use by another program";

bool IsDamage(int rc) {
    // Extended result codes hold the primary code in their low byte. SQLITE_IOERR_WRITE is 778,
    // for example, and 778 & 0xff gives 10, which is SQLITE_IOERR.
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

/// Why the store refuses a read or write, in the player's words; empty when `rc` is not the
/// store's condition but a mistake in our own SQL.
std::string Refusal(sqlite3* db, int rc) {
    const int primary = rc & 0xff;
    switch (primary) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return kInUse;
        case SQLITE_READONLY: return "the store is read-only";
        case SQLITE_FULL: return "the disk is full";
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB: return "the store is damaged";
        case SQLITE_IOERR:
            // A write past a size limit or into a full disk often shows as a plain write error.
            if (rc == SQLITE_IOERR_WRITE || rc == SQLITE_IOERR_FSYNC || rc == SQLITE_IOERR_TRUNCATE) {
                return "the disk refused the write (is it full?)";
            }
            [[fallthrough]];
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_PROTOCOL: {
            // With no connection, as after a failed open, there is no system error to ask for, and
            // the general text at the end of this case is used.
            const int sys = db ? sqlite3_system_errno(db) : 0;
            if (sys == ENOSPC || sys == EFBIG || sys == EDQUOT) return "the disk is full";
            if (sys == EROFS || sys == EACCES || sys == EPERM) return "the store is read-only";
            if (sys == ENOENT) return "the store's folder is gone";
            return std::string("the disk refused it (") + sqlite3_errstr(rc) + ")";
        }
        // The empty text matters to callers: they throw an ordinary exception for it, whereas a
        // refusal with a text leaves the change waiting for another try.
        default: return {};
    }
}

std::string Unsaved(const std::string& why, const std::filesystem::path& file) {
    return "progress cannot be saved: " + why + " (" + file.string() + ")";
}
}  // namespace

/// Thrown inside a flush when the store refuses; the change is kept pending.
struct Preferences::Trouble : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// A change run against the database inside one transaction. Writes are staged so the cache
/// learns them only when the transaction commits.
class Preferences::DbTransaction final : public Preferences::Transaction {
public:
    explicit DbTransaction(Preferences& p) : p_(p) {}

    int GetInt(std::string_view key, int def) override {
        const std::optional<Value> v = Read(key);
        // A value of another kind counts as missing, so the default is returned and nothing is
        // converted.
        return v && v->kind == Kind::Int ? static_cast<int>(v->i) : def;
    }
    float GetFloat(std::string_view key, float def) override {
        const std::optional<Value> v = Read(key);
        return v && v->kind == Kind::Float ? static_cast<float>(v->f) : def;
    }
    std::string GetString(std::string_view key, std::string_view def) override {
        const std::optional<Value> v = Read(key);
        return v && v->kind == Kind::String ? v->s : std::string(def);
    }
    bool HasKey(std::string_view key) override { return Read(key).has_value(); }
    void SetInt(std::string_view key, int value) override { Put(key, Value{Kind::Int, value, 0, {}}); }
    void SetFloat(std::string_view key, float value) override { Put(key, Value{Kind::Float, 0, value, {}}); }
    void SetString(std::string_view key, std::string_view value) override {
        Put(key, Value{Kind::String, 0, 0, std::string(value)});
    }
    // Lets the store do the sum in a single statement that also returns the result, and reads that
    // result before the reset ends the row. A key that is absent, or holds another kind, starts
    // from absentValue: with absentValue 10 and amount 5 the stored value is 15.
    int AddInt(std::string_view key, int amount, int absentValue) override {
        sqlite3_stmt* st = p_.add_;
        sqlite3_reset(st);
        sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(st, 2, absentValue);
        sqlite3_bind_int64(st, 3, amount);
        const int rc = sqlite3_step(st);
        const long long sum = rc == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
        sqlite3_reset(st);
        Check(rc, "add");
        // The savepoint around the change undoes the increment when the sum does not fit.
        if (sum < INT_MIN || sum > INT_MAX) {
            throw std::overflow_error("preferences: " + std::string(key) + " + " + std::to_string(amount) +
                                      " does not fit a 32-bit integer");
        }
        change_[std::string(key)] = Value{Kind::Int, sum, 0, {}};
        return static_cast<int>(sum);
    }
    void DeleteKey(std::string_view key) override {
        sqlite3_stmt* st = p_.del_;
        sqlite3_reset(st);
        sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        const int rc = sqlite3_step(st);
        sqlite3_reset(st);
        Check(rc, "delete");
        // An empty optional marks the key as deleted, so that later reads in this change find
        // nothing and CommitTo erases it from the cache.
        change_[std::string(key)] = std::nullopt;
    }
    void DeleteAll() override {
        Exec("DELETE FROM prefs;");
        // Writes made earlier in the same change are forgotten here, and those made after this
        // call are collected anew on top of the cleared state.
        change_.clear();
        changeClearedAll_ = true;
    }

    void Exec(const char* sql) {
        const int rc = sqlite3_exec(p_.db_, sql, nullptr, nullptr, nullptr);
        Check(rc, sql);
    }
    // Sorts failures into two kinds. Trouble means that the store refuses for now, so Flush keeps
    // its queue; a plain runtime_error means that the statement itself is wrong, and trying again
    // would not help.
    void Check(int rc, const char* what) const {
        if (rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW) return;
        const std::string why = Refusal(p_.db_, rc);
        if (!why.empty()) throw Trouble(why);
        throw std::runtime_error(std::string("preferences: ") + what + ": " + sqlite3_errmsg(p_.db_));
    }

    /// One change inside the transaction: kept or undone as a whole.
    void KeepChange() {
        // Adds the finished change to what the transaction has staged. If change 1 sets a and
        // change 2 deletes all and then sets b, the staged writes from change 1 are dropped first,
        // so b alone remains, with clearedAll_ set.
        if (changeClearedAll_) {
            staged_.clear();
            clearedAll_ = true;
        }
        for (auto& [k, v] : change_) staged_[k] = std::move(v);
        DropChange();
    }
    // Forgets the notes about a change whose database work was rolled back; without this they
    // would be merged with the next change and reach the cache.
    void DropChange() {
        change_.clear();
        changeClearedAll_ = false;
    }
    /// After the commit: the cache learns what the transaction wrote.
    void CommitTo(Cache& cache) const {
        // The cache is cleared before the staged writes go in, because those were made after the
        // last DeleteAll.
        if (clearedAll_) cache.clear();
        for (auto& [k, v] : staged_) {
            if (v) cache[k] = *v;
            else if (auto it = cache.find(k); it != cache.end()) cache.erase(it);
        }
    }

private:
    // Looks at the current change first, then asks the store. The query runs on the same
    // connection, so it also sees the uncommitted writes of earlier changes in this transaction.
    std::optional<Value> Read(std::string_view key) {
        if (auto it = change_.find(key); it != change_.end()) return it->second;
        if (changeClearedAll_) return std::nullopt;
        Value v;
        bool found = false;
        if (!p_.ReadFromStore(key, v, found)) throw Trouble(kInUse);
        if (!found) return std::nullopt;
        return v;
    }
    void Put(std::string_view key, const Value& v) {
        sqlite3_stmt* st = p_.put_;
        sqlite3_reset(st);
        sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 2, static_cast<int>(v.kind));
        switch (v.kind) {
            case Kind::Int: sqlite3_bind_int64(st, 3, v.i); break;
            case Kind::Float: sqlite3_bind_double(st, 3, static_cast<float>(v.f)); break;
            case Kind::String: sqlite3_bind_text(st, 3, v.s.data(), static_cast<int>(v.s.size()), SQLITE_TRANSIENT); break;
        }
        const int rc = sqlite3_step(st);
        sqlite3_reset(st);
        Check(rc, "write");
        // Noted only once the store has accepted the write, so the staged state does not run ahead
        // of the database.
        change_[std::string(key)] = v;
    }

    Preferences& p_;
    // change_ covers the change now running and staged_ those already kept in this transaction. An
    // empty optional stands for a deleted key.
    std::map<std::string, std::optional<Value>, std::less<>> change_, staged_;
    bool changeClearedAll_ = false;
    bool clearedAll_ = false;
};

/// A change run against the in-memory copy while the store cannot take it: readers see its effect
/// at once; it is replayed against the store later.
class Preferences::CacheTransaction final : public Preferences::Transaction {
public:
    // Works on a full copy, so a change that throws halfway leaves the real cache as it was. Apply
    // moves the result back only after the change has finished.
    explicit CacheTransaction(const Cache& cache) : working_(cache) {}

    int GetInt(std::string_view key, int def) override {
        const Value* v = Find(key);
        return v && v->kind == Kind::Int ? static_cast<int>(v->i) : def;
    }
    float GetFloat(std::string_view key, float def) override {
        const Value* v = Find(key);
        return v && v->kind == Kind::Float ? static_cast<float>(v->f) : def;
    }
    std::string GetString(std::string_view key, std::string_view def) override {
        const Value* v = Find(key);
        return v && v->kind == Kind::String ? v->s : std::string(def);
    }
    bool HasKey(std::string_view key) override { return Find(key) != nullptr; }
    void SetInt(std::string_view key, int value) override { working_[std::string(key)] = Value{Kind::Int, value, 0, {}}; }
    void SetFloat(std::string_view key, float value) override {
        working_[std::string(key)] = Value{Kind::Float, 0, static_cast<float>(value), {}};
    }
    void SetString(std::string_view key, std::string_view value) override {
        working_[std::string(key)] = Value{Kind::String, 0, 0, std::string(value)};
    }
    int AddInt(std::string_view key, int amount, int absentValue) override {
        const Value* v = Find(key);
        // Added in 64 bits so that the range check sees the true sum and not a wrapped one. A
        // value of another kind counts as absentValue, the same rule as in the store's own
        // statement, so a replay starts from the same base.
        const long long sum = static_cast<long long>(v && v->kind == Kind::Int ? v->i : absentValue) + amount;
        if (sum < INT_MIN || sum > INT_MAX) {
            throw std::overflow_error("preferences: " + std::string(key) + " + " + std::to_string(amount) +
                                      " does not fit a 32-bit integer");
        }
        working_[std::string(key)] = Value{Kind::Int, sum, 0, {}};
        return static_cast<int>(sum);
    }
    void DeleteKey(std::string_view key) override {
        if (auto it = working_.find(key); it != working_.end()) working_.erase(it);
    }
    void DeleteAll() override { working_.clear(); }

    Cache& result() { return working_; }

private:
    const Value* Find(std::string_view key) const {
        auto it = working_.find(key);
        return it == working_.end() ? nullptr : &it->second;
    }
    Cache working_;
};

// Opens the database and returns it only after it has passed the checks below. On failure the
// result is null, with the reason in `error` and the SQLite code in `code`, which callers use to
// tell damage from a store that is merely busy or read-only.
sqlite3* Preferences::OpenChecked(const std::string& name, int flags, int waitMs, std::string& error, int& code) {
    sqlite3* db = nullptr;
    code = sqlite3_open_v2(name.c_str(), &db, flags | SQLITE_OPEN_FULLMUTEX, nullptr);
    // SQLite may hand out a connection even when opening fails, and it must still be closed;
    // closing a null one does nothing. The message is already copied into `what` by then, which
    // matters because closing frees SQLite's own text.
    auto fail = [&](int rc, std::string what) {
        code = rc;
        error = std::move(what);
        sqlite3_close(db);
        return nullptr;
    };
    if (code != SQLITE_OK) return fail(code, db ? sqlite3_errmsg(db) : "cannot open");
    sqlite3_extended_result_codes(db, 1);
    // This limit holds while the store is being opened and checked; the usual write limit replaces
    // it just before the connection is returned.
    sqlite3_busy_timeout(db, waitMs);
    const bool writable = (flags & SQLITE_OPEN_READWRITE) != 0;
    // A file we may only read opens read-only without complaint; say so instead of failing later.
    if (writable && sqlite3_db_readonly(db, "main") == 1) return fail(SQLITE_READONLY, "the file is read-only");
    auto exec = [&](const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); };
    if (writable) {
        // WAL with FULL sync: each committed write is on disk before the call returns.
        for (const char* sql : {"PRAGMA journal_mode=WAL;", "PRAGMA synchronous=FULL;", kSchema}) {
            if (const int rc = exec(sql); rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db));
        }
        // quick_check gives a single row reading "ok" for a sound file and a description of the
        // problem otherwise. Anything but "ok" is reported as SQLITE_CORRUPT, which makes Open
        // move the file aside.
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check;", -1, &st, nullptr);
        if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db));
        std::string result;
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(st, 0);
            result = t ? reinterpret_cast<const char*>(t) : "";
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) return fail(rc, sqlite3_errmsg(db));
        if (result != "ok") return fail(SQLITE_CORRUPT, "integrity check failed: " + result);
    }
    // The table must have the shape we write; a store of another shape is not ours to use.
    sqlite3_stmt* st = nullptr;
    // Preparing the query is enough, since SQLite looks up the table and its columns at that
    // point; no row is read.
    const int rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs LIMIT 1;", -1, &st, nullptr);
    sqlite3_finalize(st);
    if (rc != SQLITE_OK) {
        const std::string msg = sqlite3_errmsg(db);
        // "no such table/column" is a store of another shape, which counts as damaged.
        return fail((rc & 0xff) == SQLITE_ERROR ? SQLITE_CORRUPT : rc, msg);
    }
    sqlite3_busy_timeout(db, kWriteWaitMs);
    return db;
}

// Ends in one of four ways: a writable store, a fresh store in place of a damaged one, a limited
// store that reads what it can and queues its changes, or an exception when no store file can be
// made.
std::unique_ptr<Preferences> Preferences::Open(const std::filesystem::path& file) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::string error;
    int code = SQLITE_OK;
    sqlite3* db = OpenChecked(file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, kOpenWaitMs, error, code);
    if (db) return std::unique_ptr<Preferences>(new Preferences(db, file));
    // With no file on disk there is nothing to read or to move aside, so the failure goes straight
    // to the caller.
    if (!std::filesystem::exists(file, ec)) {
        throw std::runtime_error("preferences: cannot create " + file.string() + ": " + error);
    }
    if (IsDamage(code)) {
        // Only a store that really is damaged is moved aside (with its WAL files).
        std::filesystem::path aside;
        // Looks for the first unused name, so earlier damaged copies are kept: if ".corrupt-1"
        // exists, this one becomes ".corrupt-2".
        for (int n = 1;; ++n) {
            aside = file;
            aside += ".corrupt-" + std::to_string(n);
            if (!std::filesystem::exists(aside, ec)) break;
        }
        Log::Error("preferences store " + file.string() + " is damaged (" + error + "); moved it to " +
                   aside.string() + " and started a fresh one");
        std::filesystem::rename(file, aside, ec);
        // The log and shared-memory files belong to the damaged store. Left behind, they would lie
        // beside the fresh store under the very names SQLite looks for.
        for (const char* suffix : {"-wal", "-shm"}) {
            std::filesystem::path side = file;
            side += suffix;
            std::filesystem::path sideAside = aside;
            sideAside += suffix;
            if (std::filesystem::exists(side, ec)) std::filesystem::rename(side, sideAside, ec);
        }
        db = OpenChecked(file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, kOpenWaitMs, error, code);
        if (!db) throw std::runtime_error("preferences: cannot create " + file.string() + ": " + error);
        return std::unique_ptr<Preferences>(new Preferences(db, file));
    }
    // Busy, read-only, full: the store is intact. Use what can be read; changes wait in memory.
    std::string why = Refusal(nullptr, code);
    if (why.empty()) why = "cannot open the store (" + error + ")";
    // A busy store has already been waited for during the first attempt, so the reader does not
    // wait again.
    sqlite3* reader = OpenReader(file, (code & 0xff) == SQLITE_BUSY ? 0 : kOpenWaitMs);
    auto p = std::unique_ptr<Preferences>(new Preferences(reader, file));
    // Tells Reconnect that this connection is just a reader, to be replaced by a writable one when
    // the store allows it.
    p->readOnly_ = true;
    // Without a reader the cache is empty because nothing could be read, not because nothing is
    // stored. The flag makes a later success load the whole table.
    if (!reader) p->cacheComplete_ = false;
    p->SetProblem(Unsaved(why, file));
    return p;
}

// Opens the file for reading through a URI, because the read modes used here are URI parameters.
// Characters with a meaning in a URI are escaped, so a path "a?b" becomes "a%3Fb" and is not cut
// at the question mark.
sqlite3* Preferences::OpenReader(const std::filesystem::path& file, int waitMs) {
    std::string uri = "file:";
    for (const char c : file.string()) {
        if (c == '?' || c == '#' || c == '%') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
            uri += hex;
        } else {
            uri += c;
        }
    }
    std::string error;
    int code = SQLITE_OK;
    if (sqlite3* db = OpenChecked(uri + "?mode=ro", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, waitMs, error, code)) {
        return db;
    }
    // A folder we may not write keeps even a reader from making its shared-memory file; then the
    // main file alone is read (changes not yet folded into it from the log are missed).
    if ((code & 0xff) == SQLITE_BUSY) return nullptr;
    return OpenChecked(uri + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, waitMs, error, code);
}

std::unique_ptr<Preferences> Preferences::OpenInMemory() {
    sqlite3* db = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK) throw std::runtime_error("preferences: no in-memory store");
    sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
    // The empty path marks a store without a file: FileStillThere then reports true and no file
    // identity is recorded.
    return std::unique_ptr<Preferences>(new Preferences(db, {}));
}

// A null connection is allowed and leaves the cache empty. If the table cannot be loaded, the
// cache is marked incomplete, so that a later flush or retry loads it in full.
Preferences::Preferences(sqlite3* db, std::filesystem::path file) : db_(db), file_(std::move(file)) {
    if (!db_) return;
    Prepare();
    RememberFileIdentity();
    if (!LoadCache()) cacheComplete_ = false;
}

// Waiting changes are reported here but not written; a caller who wants a last try uses
// FlushBeforeExit first. The statements are finalised before the close because SQLite refuses to
// close a connection that still has some.
Preferences::~Preferences() {
    if (!pending_.empty()) {
        Log::Error("preferences: " + std::to_string(pending_.size()) + " change(s) could not be saved: " + problem_);
    }
    Finalize();
    sqlite3_close(db_);
}

// Compiles the statements that reads and writes reuse. They belong to the present connection, so
// Reconnect has to call this again after it switches. The number 1 in the add statement has to
// equal Kind::Int, since AddInt's results are read back as that kind.
void Preferences::Prepare() {
    auto prepare = [this](const char* sql, sqlite3_stmt** out) {
        if (sqlite3_prepare_v2(db_, sql, -1, out, nullptr) != SQLITE_OK) {
            throw std::runtime_error(std::string("preferences: prepare: ") + sqlite3_errmsg(db_));
        }
    };
    prepare("SELECT kind, value FROM prefs WHERE key = ?1;", &get_);
    prepare("INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
            "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value;",
            &put_);
    // The increment happens in the store, so two writers never overwrite each other's sums.
    prepare("INSERT INTO prefs(key, kind, value) VALUES(?1, 1, ?2 + ?3) "
            "ON CONFLICT(key) DO UPDATE SET value = CASE WHEN kind = 1 THEN value + ?3 ELSE ?2 + ?3 END, kind = 1 "
            "RETURNING value;",
            &add_);
    prepare("DELETE FROM prefs WHERE key = ?1;", &del_);
}

void Preferences::Finalize() {
    // Each pointer is set to null after its statement is freed, and finalising null does nothing,
    // so a repeated call is harmless.
    for (sqlite3_stmt** st : {&get_, &put_, &add_, &del_}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
}

// Reads the whole table into a local map and swaps it in at the end, so a read that breaks off
// leaves the old cache untouched.
bool Preferences::LoadCache() {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs;", -1, &st, nullptr) != SQLITE_OK) return false;
    Cache loaded;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        Value v;
        v.kind = static_cast<Kind>(sqlite3_column_int(st, 1));
        // Each row is read in all three forms, and `kind` decides which of them the getters use.
        v.i = sqlite3_column_int64(st, 2);
        v.f = sqlite3_column_double(st, 2);
        if (const unsigned char* t = sqlite3_column_text(st, 2)) {
            // The length is taken after the text has been fetched, so it counts the bytes of that
            // same form. Using it keeps any zero bytes inside the string.
            v.s.assign(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(st, 2)));
        }
        const unsigned char* k = sqlite3_column_text(st, 0);
        loaded[k ? reinterpret_cast<const char*>(k) : ""] = std::move(v);
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return false;
    cache_ = std::move(loaded);
    return true;
}

// Inode and device identify the file itself and not its path. They are taken again after each
// reconnect, because FileStillThere compares against them before a flush.
void Preferences::RememberFileIdentity() {
    struct stat s {};
    if (!file_.empty() && ::stat(file_.c_str(), &s) == 0) {
        inode_ = s.st_ino;
        device_ = s.st_dev;
    }
}

bool Preferences::FileStillThere() const {
    if (file_.empty()) return true;
    struct stat s {};
    // A store deleted (or replaced) under us would take every later write into a file nobody
    // will ever open again.
    return ::stat(file_.c_str(), &s) == 0 && s.st_ino == inode_ && s.st_dev == device_;
}

// The result says whether the store answered, and `found` whether the key exists. A missing key
// therefore gives true with `found` false, and `out` is left alone. A refusal gives false, and a
// mistake in the statement throws.
bool Preferences::ReadFromStore(std::string_view key, Value& out, bool& found) const {
    sqlite3_reset(get_);
    sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(get_);
    found = rc == SQLITE_ROW;
    if (found) {
        out.kind = static_cast<Kind>(sqlite3_column_int(get_, 0));
        out.i = sqlite3_column_int64(get_, 1);
        out.f = sqlite3_column_double(get_, 1);
        const unsigned char* t = sqlite3_column_text(get_, 1);
        out.s.assign(t ? reinterpret_cast<const char*>(t) : "", static_cast<size_t>(sqlite3_column_bytes(get_, 1)));
    }
    // Resetting ends the read that the statement holds open; otherwise it could keep a lock on the
    // store after this call.
    sqlite3_reset(get_);
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) return true;
    if (Refusal(db_, rc).empty()) throw std::runtime_error(std::string("preferences: read: ") + sqlite3_errmsg(db_));
    return false;
}

// Asks the store first, so changes made by another program are seen, and records the answer in the
// cache. If the store refuses this read, the cached value is used. The pointer leads into the
// cache, so callers copy the value before another call can change that entry.
const Preferences::Value* Preferences::Lookup(std::string_view key, Kind kind) const {
    // While changes wait or the store refuses, the in-memory copy is the truth we have.
    if (db_ && pending_.empty() && problem_.empty()) {
        Value v;
        bool found = false;
        if (ReadFromStore(key, v, found)) {
            if (found) cache_[std::string(key)] = std::move(v);
            else if (auto it = cache_.find(key); it != cache_.end()) cache_.erase(it);
        }
    }
    auto it = cache_.find(key);
    // A key stored as another kind is treated like a missing one, which is how the getters come to
    // return their defaults.
    if (it == cache_.end() || it->second.kind != kind) return nullptr;
    return &it->second;
}

int Preferences::GetInt(std::string_view key, int def) const {
    const Value* v = Lookup(key, Kind::Int);
    return v ? static_cast<int>(v->i) : def;
}
float Preferences::GetFloat(std::string_view key, float def) const {
    const Value* v = Lookup(key, Kind::Float);
    return v ? static_cast<float>(v->f) : def;
}
std::string Preferences::GetString(std::string_view key, std::string_view def) const {
    const Value* v = Lookup(key, Kind::String);
    return v ? v->s : std::string(def);
}
bool Preferences::HasKey(std::string_view key) const {
    // Lookup needs a kind, so the question is put once per kind until one of them matches.
    return Lookup(key, Kind::Int) || Lookup(key, Kind::Float) || Lookup(key, Kind::String);
}

void Preferences::SetInt(std::string_view key, int v) {
    // The key is captured as a string of its own, because the change may be replayed long after
    // the caller's text is gone. The other setters do the same.
    Apply([k = std::string(key), v](Transaction& t) { t.SetInt(k, v); });
}
void Preferences::SetFloat(std::string_view key, float v) {
    Apply([k = std::string(key), v](Transaction& t) { t.SetFloat(k, v); });
}
void Preferences::SetString(std::string_view key, std::string_view v) {
    Apply([k = std::string(key), s = std::string(v)](Transaction& t) { t.SetString(k, s); });
}
int Preferences::AddInt(std::string_view key, int amount, int absentValue) {
    // The sum is computed inside the change and read back afterwards, which works whether the
    // change reached the store or only the memory copy. An overflow leaves through Apply as an
    // exception, and nothing is added.
    Apply([k = std::string(key), amount, absentValue](Transaction& t) { t.AddInt(k, amount, absentValue); });
    return GetInt(key, absentValue);
}
void Preferences::DeleteKey(std::string_view key) {
    Apply([k = std::string(key)](Transaction& t) { t.DeleteKey(k); });
}
void Preferences::DeleteAll() {
    Apply([](Transaction& t) { t.DeleteAll(); });
}

// The new change goes to the end of the queue, so older waiting changes are written before it and
// the order of writes is kept. A change may run more than once: against the database on each
// attempt, and once against the memory copy when the store refuses.
void Preferences::Apply(const Change& change) {
    pending_.push_back(change);
    if (Flush(kWriteWaitMs)) return;
    // Kept pending: readers see its effect now, as they would after a commit.
    CacheTransaction memory(cache_);
    try {
        change(memory);
    } catch (...) {
        // The change failed by itself and not because of the store, so it must not stay queued for
        // a later replay.
        pending_.pop_back();
        throw;
    }
    cache_ = std::move(memory.result());
}

// Makes sure that there is a writable connection and returns at once if there is one. A read-only
// connection is closed only after the new one has opened, so a failed attempt loses nothing.
bool Preferences::Reconnect(int waitMs) {
    if (db_ && !readOnly_) return true;
    std::string error;
    int code = SQLITE_OK;
    // Without CREATE: a store removed under us is reported, not silently made anew.
    sqlite3* db = OpenChecked(file_.string(), SQLITE_OPEN_READWRITE, waitMs, error, code);
    if (!db) {
        std::string why = Refusal(nullptr, code);
        busy_ = (code & 0xff) == SQLITE_BUSY;
        if ((code & 0xff) == SQLITE_CANTOPEN) why = "the store is gone or cannot be opened";
        if (why.empty()) why = "cannot open the store (" + error + ")";
        SetProblem(Unsaved(why, file_));
        return false;
    }
    // The old statements belong to the old connection: they are freed before it closes and
    // prepared again on the new one.
    Finalize();
    sqlite3_close(db_);
    db_ = db;
    readOnly_ = false;
    Prepare();
    RememberFileIdentity();
    return true;
}

// Writes all waiting changes in one transaction. It returns true when none is left, and false when
// the store refuses, with the queue kept. If the newest change fails by itself, its exception is
// passed on to the caller.
bool Preferences::Flush(int waitMs) {
    if (pending_.empty()) return true;
    // RetryPending uses this time to leave at least a second between attempts.
    lastAttempt_ = std::chrono::steady_clock::now();
    if (!Reconnect(waitMs)) return false;
    if (!FileStillThere()) {
        busy_ = false;
        SetProblem(Unsaved("the store was deleted while the game ran", file_));
        return false;
    }
    sqlite3_busy_timeout(db_, waitMs);
    DbTransaction tx(*this);
    std::exception_ptr newestFailed;
    try {
        // IMMEDIATE takes the write lock at the start, so a busy store is noticed before any
        // change has run.
        tx.Exec("BEGIN IMMEDIATE;");
        for (size_t i = 0; i < pending_.size(); ++i) {
            // A savepoint for each change lets a bad one be undone while the others in the
            // transaction survive.
            tx.Exec("SAVEPOINT change;");
            try {
                pending_[i](tx);
                tx.Exec("RELEASE change;");
                tx.KeepChange();
            } catch (const Trouble&) {
                // Must be caught ahead of std::exception, from which Trouble derives. A refusal
                // concerns the whole store, so the transaction is given up and not just this
                // change.
                throw;
            } catch (const std::exception& e) {
                tx.Exec("ROLLBACK TO change;");
                // ROLLBACK TO undoes the work but leaves the savepoint open, so it still has to be
                // released.
                tx.Exec("RELEASE change;");
                tx.DropChange();
                // The newest change belongs to the caller; an older one was accepted already and
                // can only be reported.
                if (i + 1 == pending_.size()) newestFailed = std::current_exception();
                else Log::Error(std::string("preferences: a waiting change was dropped: ") + e.what());
            }
        }
        tx.Exec("COMMIT;");
    } catch (const Trouble& t) {
        // SQLite may have rolled back by itself after some errors, such as a full disk. A second
        // ROLLBACK would then fail, so autocommit is checked first.
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK;", nullptr, nullptr, nullptr);
        sqlite3_busy_timeout(db_, kWriteWaitMs);
        busy_ = std::string(t.what()) == kInUse;
        SetProblem(Unsaved(t.what(), file_));
        // The newest change had already failed by itself before the store refused. It leaves the
        // queue and its error goes to the caller, while the older changes go on waiting.
        if (newestFailed) {
            pending_.pop_back();
            std::rethrow_exception(newestFailed);
        }
        return false;
    } catch (...) {
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK;", nullptr, nullptr, nullptr);
        sqlite3_busy_timeout(db_, kWriteWaitMs);
        pending_.pop_back();
        throw;
    }
    sqlite3_busy_timeout(db_, kWriteWaitMs);
    busy_ = false;
    pending_.clear();
    // An incomplete cache is replaced by a full load, which already contains the writes just
    // committed. In the other case the staged writes alone are copied in. The problem is cleared
    // before `reloaded` fires, so a listener that reads gets the stored values.
    if (!cacheComplete_ && LoadCache()) {
        cacheComplete_ = true;
        SetProblem({});
        reloaded.Invoke();
    } else {
        tx.CommitTo(cache_);
        SetProblem({});
    }
    // Thrown only after the commit, so the failure of the newest change does not cost the others
    // their place in the store.
    if (newestFailed) std::rethrow_exception(newestFailed);
    return true;
}

// Keeps trying while another program holds the store, since other problems do not pass by waiting.
// The time is checked before each round, so the last round may run past `seconds`. The result is
// true when nothing is left unsaved.
bool Preferences::FlushBeforeExit(double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!pending_.empty() && busy_ && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        Flush(kWriteWaitMs);
    }
    return pending_.empty();
}

bool Preferences::RetryPending() {
    if (pending_.empty() && problem_.empty()) return true;
    const auto now = std::chrono::steady_clock::now();
    // Allows one attempt per second; calls in between just report whether anything waits.
    if (now - lastAttempt_ < std::chrono::seconds(1)) return pending_.empty();
    lastAttempt_ = now;
    // With a wait of 0 a busy store fails at once, so the caller is not held up.
    if (!pending_.empty()) return Flush(0);
    // Nothing waits, but reads were refused: see whether the store answers again.
    if (!Reconnect(0)) return true;
    if (!FileStillThere()) return true;
    sqlite3_busy_timeout(db_, 0);
    const bool loaded = LoadCache();
    sqlite3_busy_timeout(db_, kWriteWaitMs);
    if (loaded) {
        const bool wasIncomplete = !cacheComplete_;
        cacheComplete_ = true;
        SetProblem({});
        if (wasIncomplete) reloaded.Invoke();
    }
    return true;
}

// Does nothing when the text is unchanged, so repeated retries against the same trouble log it
// once and notify listeners once. The new text is stored before listeners are called, so they find
// the current state.
void Preferences::SetProblem(std::string problem) {
    if (problem == problem_) return;
    if (problem.empty()) Log::Info("preferences: progress is saved again (" + file_.string() + ")");
    else Log::Error(problem);
    problem_ = std::move(problem);
    problemChanged.Invoke();
}

// These static calls go to the running engine's store, so an engine must be current when they are
// used.
int PlayerPrefs::GetInt(std::string_view k, int d) { return Engine::Current().prefs().GetInt(k, d); }
float PlayerPrefs::GetFloat(std::string_view k, float d) { return Engine::Current().prefs().GetFloat(k, d); }
std::string PlayerPrefs::GetString(std::string_view k, std::string_view d) {
    return Engine::Current().prefs().GetString(k, d);
}
void PlayerPrefs::SetInt(std::string_view k, int v) { Engine::Current().prefs().SetInt(k, v); }
void PlayerPrefs::SetFloat(std::string_view k, float v) { Engine::Current().prefs().SetFloat(k, v); }
void PlayerPrefs::SetString(std::string_view k, std::string_view v) { Engine::Current().prefs().SetString(k, v); }
int PlayerPrefs::AddInt(std::string_view k, int amount, int absentValue) {
    return Engine::Current().prefs().AddInt(k, amount, absentValue);
}
bool PlayerPrefs::HasKey(std::string_view k) { return Engine::Current().prefs().HasKey(k); }
void PlayerPrefs::DeleteKey(std::string_view k) { Engine::Current().prefs().DeleteKey(k); }
void PlayerPrefs::DeleteAll() { Engine::Current().prefs().DeleteAll(); }
void PlayerPrefs::Apply(const Preferences::Change& change) { Engine::Current().prefs().Apply(change); }

}  // namespace engine
