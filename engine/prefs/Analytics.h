#pragma once
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The analytics sink: design events (name and value), game started and game finished with
/// their fields. Each event is one JSON object per line in the data directory's analytics file
/// (flushed at once), and is kept in memory for tests.
class Analytics {
public:
    struct Record {
        std::string type;  // "design", "gameStarted", "gameFinished"
        std::string name;
        float value = 0;
        std::map<std::string, std::string> fields;
    };

    /// Writes to `file`; an empty path keeps records in memory only.
    explicit Analytics(const std::filesystem::path& file);

    void DesignEvent(std::string_view name, float value = 0);
    void GameStarted(std::map<std::string, std::string> fields = {});
    void GameFinished(std::map<std::string, std::string> fields = {});

    const std::vector<Record>& records() const { return records_; }
    /// Records of one type and name (any name when `name` is empty).
    std::vector<Record> Find(std::string_view type, std::string_view name = "") const;
    void Clear() { records_.clear(); }

    /// The running engine's sink.
    static Analytics& Get();

private:
    void Emit(Record r);
    std::filesystem::path file_;
    std::ofstream out_;
    std::vector<Record> records_;
};

}  // namespace engine
