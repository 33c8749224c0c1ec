/*
 * Sets up the long-lived progression and shop managers and fills them from the JSON tables in the
 * assets folder. CreateGameServices builds the full set, while EnsureGameServices is the entry for
 * scenes that may be opened first or later: it looks at the managers' Instance pointers and adds
 * what is missing.
 */
#include "app/GameServices.h"

#include <vector>

#include "engine/scene/Scene.h"
#include "golfers/GolferRig.h"
#include "kit/ColorTable.h"
#include "kit/Colors.h"
#include "progression/CardCatalogue.h"
#include "progression/DeckManager.h"
#include "progression/KeyManager.h"
#include "progression/LeagueManager.h"
#include "progression/LeagueTable.h"
#include "progression/PlayerProfile.h"
#include "shop/EmoteManager.h"
#include "shop/SkinManager.h"

namespace swingshot {

// Does not look for existing managers, so call it when there are none; EnsureGameServices makes
// that decision.
engine::GameObject& CreateGameServices(engine::Scene& scene, const std::filesystem::path& assetsDir) {
    // Read both tables before creating anything, so bad data leaves no half-made services behind.
    const LeagueTable leagues = LeagueTable::LoadFile(assetsDir / "leagues.json");
    const ColorTable colors = ColorTable::LoadFile(assetsDir / "colors.json");
    const CardCatalogue cards = CardCatalogue::LoadFile(assetsDir / "cards.json");
    std::vector<SkinTemplate> skins;
    // Each look is moved into its template, and the templates keep the catalogue's order.
    for (SkinLook& look : LoadSkinCatalogue(assetsDir / "skins.json")) {
        skins.push_back(MakeSkinTemplate(std::move(look)));
    }
    engine::GameObject& services = scene.CreateObject("GameServices");
    services.AddComponent<PlayerProfile>();
    leagues.ApplyTo(services.AddComponent<LeagueManager>());
    colors.ApplyTo(services.AddComponent<Colors>());
    services.AddComponent<KeyManager>();
    services.AddComponent<SkinManager>(std::move(skins));
    // The golfer has one plain idle, which is what idle previews play.
    services.AddComponent<EmoteManager>(kCelebrationCount, kDefeatCount, 1);
    // The deck manager gets the scene rather than the services object, so callers should not look
    // for it on the returned object.
    cards.CreateDeckManager(scene);
    return services;
}

void EnsureGameServices(engine::Scene& scene, const std::filesystem::path& assetsDir) {
    // Handled before the early return below, whose test does not cover the deck. Without a profile
    // it is left to CreateGameServices, which makes a deck itself.
    if (!DeckManager::Instance && PlayerProfile::Instance) CardCatalogue::LoadFile(assetsDir / "cards.json").CreateDeckManager(scene);
    if (LeagueManager::Instance && SkinManager::Instance && KeyManager::Instance && EmoteManager::Instance) return;
    if (PlayerProfile::Instance) {
        // A scene opened first (the match builds a bare profile) keeps its profile; the rest join it.
        const LeagueTable leagues = LeagueTable::LoadFile(assetsDir / "leagues.json");
        // Loaded before the object is created, so a bad file throws without leaving an empty
        // services object.
        std::vector<SkinTemplate> skins;
        for (SkinLook& look : LoadSkinCatalogue(assetsDir / "skins.json")) skins.push_back(MakeSkinTemplate(std::move(look)));
        engine::GameObject& services = scene.CreateObject("GameServices");
        // Each manager has its own check, so one that is already running keeps its state and is
        // not doubled.
        if (!LeagueManager::Instance) leagues.ApplyTo(services.AddComponent<LeagueManager>());
        if (!SkinManager::Instance) services.AddComponent<SkinManager>(std::move(skins));
        if (!EmoteManager::Instance) services.AddComponent<EmoteManager>(kCelebrationCount, kDefeatCount, 1);
        if (!KeyManager::Instance) services.AddComponent<KeyManager>();
        return;
    }
    // Reached when there is no profile yet, so the whole set is made at once.
    CreateGameServices(scene, assetsDir);
}

}  // namespace swingshot
