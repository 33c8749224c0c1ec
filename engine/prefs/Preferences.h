#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// The persistent key-value store of integers, floats and strings (on SQLite). Every change is
/// committed before it returns, so a value survives the process being killed right after.
/// A key holds one value of one type; reading it as another type gives the default.
///
/// Changes are written relative to what the store holds (an increment, or a function of the
/// stored values inside one transaction), never as a copy of what this process saw earlier, so a
/// second process writing the same store loses nothing.
///
/// A store that cannot take a change right now (in use by another program past a short wait,
/// read-only, full disk, removed) keeps the change in memory, shows its effect to readers at once
/// and replays it, in order and all at once, when a later change or `RetryPending` succeeds.
/// `problem()` tells why progress is not being saved; nothing is ever renamed for these.
class Preferences {
public:
    /// One all-or-nothing change. Reads inside it see the store as of the change (other
    /// processes' writes included); its writes become visible together when it commits.
    class Transaction {
    public:
        virtual ~Transaction() = default;
        virtual int GetInt(std::string_view key, int defaultValue = 0) = 0;
        virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) = 0;
        virtual std::string GetString(std::string_view key, std::string_view defaultValue = "") = 0;
        virtual bool HasKey(std::string_view key) = 0;
        virtual void SetInt(std::string_view key, int value) = 0;
        virtual void SetFloat(std::string_view key, float value) = 0;
        virtual void SetString(std::string_view key, std::string_view value) = 0;
        /// Adds `amount` to the stored integer (`absentValue` when the key holds none) and returns
        /// the sum. Throws std::overflow_error when the sum does not fit a 32-bit integer.
        virtual int AddInt(std::string_view key, int amount, int absentValue = 0) = 0;
        virtual void DeleteKey(std::string_view key) = 0;
        virtual void DeleteAll() = 0;
    };
    using Change = std::function<void(Transaction&)>;

    /// Opens (creating) the store at `file`. Only a store that is really damaged (not a database,
    /// malformed) is moved aside to "<file>.corrupt-<n>", with an error logged, and a fresh one
    /// started. A store that is busy past the wait, read-only or on a full disk is kept as it is:
    /// the values that can be read are used and changes wait in memory (see problem()).
    /// Throws std::runtime_error when no store exists and none can be made (unwritable directory).
    static std::unique_ptr<Preferences> Open(const std::filesystem::path& file);
    /// A store that lives in memory only (tests, runs without a data directory).
    static std::unique_ptr<Preferences> OpenInMemory();
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    bool HasKey(std::string_view key) const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    /// The stored integer plus `amount`, as one atomic increment; returns the new value.
    int AddInt(std::string_view key, int amount, int absentValue = 0);
    void DeleteKey(std::string_view key);
    void DeleteAll();
    /// Runs `change` as one transaction. An exception from `change` itself (a bug or an overflow)
    /// undoes it and propagates; a store that cannot take it keeps it pending (see the class).
    void Apply(const Change& change);

    /// Tries the pending changes again (the engine calls this about once a second while some
    /// wait); true when none is left.
    bool RetryPending();
    size_t pendingChanges() const { return pending_.size(); }
    /// Before the app exits: while changes wait only because another program holds the store,
    /// keeps trying for up to `seconds`. Returns whether none is left.
    bool FlushBeforeExit(double seconds);
    /// Why changes are not being saved, as the player should read it ("progress cannot be
    /// saved: ..."); empty while saving works.
    const std::string& problem() const { return problem_; }
    /// Raised when problem() changes.
    Event<> problemChanged;
    /// Raised when the store, unreadable at start, could be read after all: values read before
    /// were defaults and should be read again.
    Event<> reloaded;

    const std::filesystem::path& file() const { return file_; }

    /// How long a change waits for another program's lock before it is kept pending.
    static constexpr int kWriteWaitMs = 250;
    /// How long opening waits for another program's lock.
    static constexpr int kOpenWaitMs = 2000;

private:
    enum class Kind { Int = 1, Float = 2, String = 3 };
    struct Value {
        Kind kind = Kind::Int;
        long long i = 0;
        double f = 0;
        std::string s;
    };
    using Cache = std::map<std::string, Value, std::less<>>;
    class DbTransaction;
    class CacheTransaction;
    struct Trouble;

    Preferences(sqlite3* db, std::filesystem::path file);
    static sqlite3* OpenChecked(const std::string& name, int flags, int waitMs, std::string& error, int& code);
    /// Opens a store we cannot write, for reading what is there; null when even that fails.
    static sqlite3* OpenReader(const std::filesystem::path& file, int waitMs);
    void Prepare();
    void Finalize();
    bool LoadCache();
    const Value* Lookup(std::string_view key, Kind kind) const;
    bool ReadFromStore(std::string_view key, Value& out, bool& found) const;
    /// Writes every pending change in one transaction; false (problem set) when the store
    /// cannot take it now.
    bool Flush(int waitMs);
    bool Reconnect(int waitMs);
    void RememberFileIdentity();
    bool FileStillThere() const;
    void SetProblem(std::string problem);

    sqlite3* db_ = nullptr;
    std::filesystem::path file_;
    bool readOnly_ = false;
    /// The last refusal was another program's lock (which ends), not a read-only store or a full disk.
    bool busy_ = false;
    bool cacheComplete_ = true;
    unsigned long long inode_ = 0, device_ = 0;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* add_ = nullptr;
    sqlite3_stmt* del_ = nullptr;
    mutable Cache cache_;
    std::vector<Change> pending_;
    std::string problem_;
    std::chrono::steady_clock::time_point lastAttempt_{};
};

/// The running engine's preferences store, as game code uses it.
struct PlayerPrefs {
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static int AddInt(std::string_view key, int amount, int absentValue = 0);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static void Apply(const Preferences::Change& change);
};

}  // namespace engine
