#include "app/GameServices.h"

#include <vector>

#include "app/ColorTable.h"
#include "app/Colors.h"
#include "engine/core/JsonFile.h"
#include "engine/scene/Scene.h"
#include "golfers/GolferRig.h"
#include "progression/LeagueManager.h"
#include "progression/LeagueTable.h"
#include "progression/PlayerProfile.h"
#include "shop/EmoteManager.h"
#include "shop/SkinManager.h"

namespace swingshot {

std::filesystem::path AssetsDir() {
    return engine::AssetsFolder(SWINGSHOT_ASSETS_DIR);
}

engine::GameObject& CreateGameServices(engine::Scene& scene, const std::filesystem::path& assetsDir) {
    // Read both tables before creating anything, so bad data leaves no half-made services behind.
    const LeagueTable leagues = LeagueTable::LoadFile(assetsDir / "leagues.json");
    const ColorTable colors = ColorTable::LoadFile(assetsDir / "colors.json");
    std::vector<golfers::SkinTemplate> skins;
    for (golfers::SkinLook& look : golfers::LoadSkinCatalogue(assetsDir / "skins.json")) {
        skins.push_back(golfers::MakeSkinTemplate(std::move(look)));
    }
    engine::GameObject& services = scene.CreateObject("GameServices");
    services.AddComponent<PlayerProfile>();
    leagues.ApplyTo(services.AddComponent<LeagueManager>());
    colors.ApplyTo(services.AddComponent<Colors>());
    services.AddComponent<shop::SkinManager>(std::move(skins));
    // The golfer has one plain idle, which is what idle previews play.
    services.AddComponent<shop::EmoteManager>(golfers::kCelebrationCount, golfers::kDefeatCount, 1);
    return services;
}

}  // namespace swingshot
