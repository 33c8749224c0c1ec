#include "app/GameServices.h"

#include "app/ColorTable.h"
#include "app/Colors.h"
#include "engine/scene/Scene.h"
#include "progression/LeagueManager.h"
#include "progression/LeagueTable.h"
#include "progression/PlayerProfile.h"

namespace swingshot {

std::filesystem::path AssetsDir() {
    return SWINGSHOT_ASSETS_DIR;
}

engine::GameObject& CreateGameServices(engine::Scene& scene, const std::filesystem::path& assetsDir) {
    // Read both tables before creating anything, so bad data leaves no half-made services behind.
    const LeagueTable leagues = LeagueTable::LoadFile(assetsDir / "leagues.json");
    const ColorTable colors = ColorTable::LoadFile(assetsDir / "colors.json");
    engine::GameObject& services = scene.CreateObject("GameServices");
    services.AddComponent<PlayerProfile>();
    leagues.ApplyTo(services.AddComponent<LeagueManager>());
    colors.ApplyTo(services.AddComponent<Colors>());
    return services;
}

}  // namespace swingshot
