#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// The persistent key-value store of integers, floats and strings (on SQLite). Every write is
/// committed before it returns, so a value survives the process being killed right after.
/// A key holds one value of one type; reading it as another type gives the default.
class Preferences {
public:
    /// Opens (creating) the store at `file`. A corrupt or unreadable store is moved aside to
    /// "<file>.corrupt-<n>" with an error logged, and a fresh one is started.
    /// Throws std::runtime_error when even a fresh store cannot be made (unwritable directory).
    static std::unique_ptr<Preferences> Open(const std::filesystem::path& file);
    /// A store that lives in memory only (tests, runs without a data directory).
    static std::unique_ptr<Preferences> OpenInMemory();
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    const std::filesystem::path& file() const { return file_; }

private:
    enum class Kind { Int = 1, Float = 2, String = 3 };
    Preferences(sqlite3* db, std::filesystem::path file);
    static sqlite3* OpenChecked(const std::filesystem::path& file, std::string& error);
    void Prepare();
    void Write(std::string_view key, Kind kind, const void* value);
    struct Row;
    bool Read(std::string_view key, Kind kind, Row& out) const;
    void Check(int rc, const char* what) const;

    sqlite3* db_;
    std::filesystem::path file_;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* del_ = nullptr;
};

/// The running engine's preferences store, as game code uses it.
struct PlayerPrefs {
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
};

}  // namespace engine
