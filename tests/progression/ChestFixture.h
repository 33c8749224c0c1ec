#pragma once
#include <string>
#include <vector>

#include "course/EffectTemplates.h"
#include "course/EffectsManager.h"
#include "engine/scene/GameObject.h"
#include "kit/SceneFlow.h"
#include "progression/Card.h"
#include "progression/CardFixture.h"
#include "progression/DeckManager.h"
#include "progression/KeyManager.h"
#include "progression/ProfileFixture.h"
#include "support/TestEngine.h"

namespace testing_support {

/// The services the chest and the key widget use, as the start-up scene leaves them: profile,
/// leagues, keys, effects, and a deck of `cards` (the last one locked).
struct ChestServices {
    swingshot::PlayerProfile* profile = nullptr;
    swingshot::KeyManager* keys = nullptr;
    swingshot::DeckManager* deck = nullptr;
    /// The scenes the fade was asked for.
    std::vector<std::string> fades;

    explicit ChestServices(TestEngine& t, const std::vector<std::string>& cards = {"Ace", "Bolt", "Cloud", "Drop"}) {
        profile = &AddProfileAndLeagues(t);
        keys = &t.Create("Keys").AddComponent<swingshot::KeyManager>();
        InstallEffectTemplates(t.Create("Effects").AddComponent<swingshot::EffectsManager>());
        engine::GameObject& owner = t.Create("DeckManager");
        std::vector<swingshot::Card*> all;
        for (size_t i = 0; i < cards.size(); ++i) {
            swingshot::Card& card = MakeCard(t, cards[i], i + 1 < cards.size());
            card.transform().SetParent(&owner.transform(), false);
            all.push_back(&card);
        }
        deck = &owner.AddComponent<swingshot::DeckManager>(std::move(all), 4);
        swingshot::SceneFlow::defaultTransition = [this](const std::string& scene) { fades.push_back(scene); };
    }
    ~ChestServices() { swingshot::SceneFlow::defaultTransition = nullptr; }
    ChestServices(const ChestServices&) = delete;
    ChestServices& operator=(const ChestServices&) = delete;
};

}  // namespace testing_support
