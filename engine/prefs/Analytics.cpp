/*
 * Records analytics events in memory and, when a file is open, also as one line of JSON each. The
 * public event calls build a Record and hand it to Emit, which writes the line, flushes it and
 * then stores the record for Find. A file that cannot be opened costs only the written copy.
 */
#include "engine/prefs/Analytics.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/loop/Engine.h"

namespace engine {

Analytics::Analytics(const std::filesystem::path& file) : file_(file) {
    if (file_.empty()) return;
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    // Append mode keeps the lines of earlier runs.
    out_.open(file_, std::ios::app);
    if (!out_) Log::Error("analytics: cannot open " + file_.string() + "; events stay in memory");
}

void Analytics::Emit(Record r) {
    if (out_) {
        nlohmann::json j;
        j["type"] = r.type;
        if (!r.name.empty()) j["name"] = r.name;
        if (r.type == "design") j["value"] = r.value;
        for (auto& [k, v] : r.fields) j["fields"][k] = v;
        out_ << j.dump() << '\n';
        out_.flush();
    }
    // Moved last, because the JSON above still reads the record's fields.
    records_.push_back(std::move(r));
}

void Analytics::DesignEvent(std::string_view name, float value) { Emit({"design", std::string(name), value, {}}); }

void Analytics::GameStarted(std::map<std::string, std::string> fields) {
    Emit({"gameStarted", "", 0, std::move(fields)});
}

void Analytics::GameFinished(std::map<std::string, std::string> fields) {
    Emit({"gameFinished", "", 0, std::move(fields)});
}

std::vector<Analytics::Record> Analytics::Find(std::string_view type, std::string_view name) const {
    std::vector<Record> out;
    for (auto& r : records_) {
        if (r.type == type && (name.empty() || r.name == name)) out.push_back(r);
    }
    return out;
}

Analytics& Analytics::Get() { return Engine::Current().analytics(); }

}  // namespace engine
