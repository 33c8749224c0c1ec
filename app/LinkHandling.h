#pragma once
#include <filesystem>
#include <string>

namespace engine {
class DataDirLock;
class Engine;
}  // namespace engine

namespace swingshot {

/// Sets up invite links for this run: the LinkManager and its notice in the objects kept across
/// loads, links handed over by later copies read from `lock`'s inbox, and `startLink` (from the
/// command line, may be empty) queued for activation once the first scene is up. Messages left in
/// the inbox before this copy started are dropped: they were meant for a copy that has ended.
void StartLinkHandling(engine::Engine& eng, engine::DataDirLock& lock, const std::string& startLink);

/// A copy started with a link while another copy runs on `dataDir`: leaves the link for the
/// running copy and says so. Returns the process exit status (0 when handed over).
int HandLinkToRunningCopy(const std::filesystem::path& dataDir, const std::string& holder, const std::string& link);

}  // namespace swingshot
