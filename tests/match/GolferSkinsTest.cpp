// Who wears which skin in a match: the player's golfer the selection, the bots random others.
#include <gtest/gtest.h>

#include <vector>

#include "engine/prefs/Preferences.h"
#include "golfers/CharacterMesh.h"
#include "golfers/HumanoidAnimationControl.h"
#include "golfers/PlayerController.h"
#include "golfers/Skin.h"
#include "match/GameManager.h"
#include "match/GameScene.h"
#include "match/GolferSkins.h"
#include "match/RoundManager.h"
#include "shop/SkinManager.h"
#include "support/TestEngine.h"

using namespace swingshot;

namespace {
struct Dressed {
    int local;
    std::vector<int> others;
    /// Per golfer in roster order: its figure has the model of the skin the dresser gave it (the
    /// match recolours shirts and trousers, not the model).
    std::vector<bool> wearsIt;
    /// Per golfer: its shirt shows its player colour over the skin.
    std::vector<bool> inItsColour;
};

/// Opens a match on a store where the player owns and selected `selected`.
Dressed OpenMatch(uint64_t seed, int selected, bool bots = false) {
    testing_support::TestEngine t(seed);
    engine::PlayerPrefs::SetInt("skin" + std::to_string(selected) + "Unlocked", 1);
    engine::PlayerPrefs::SetInt("skinIndex", selected);
    GameSceneOptions options;
    options.localGolferIsBot = bots;
    RegisterMatchScenes(t.engine(), options);
    t.engine().scenes().LoadScene(kGameSceneName);
    t.Frame();
    const GolferSkins* dresser = t.engine().scenes().activeScene().FindObjectOfType<GolferSkins>();
    if (!dresser) throw std::logic_error("the match has no GolferSkins");
    Dressed d{dresser->localSkin(), dresser->otherSkins(), {}, {}};
    const auto& players = GameManager::Instance->roundManager->players;
    for (size_t i = 0; i < players.size(); ++i) {
        const int given = i == 0 ? d.local : d.others.at(i - 1);
        const CharacterModel* model = players[i]->humanoidAnimationControl->skin->skinnedMeshRenderer->mesh.get();
        d.wearsIt.push_back(model == SkinManager::Instance->skinTemplates.at(static_cast<size_t>(given)).look().mesh.get());
        const auto& materials = players[i]->humanoidAnimationControl->skin->skinnedMeshRenderer->materials;
        d.inItsColour.push_back(materials.at(kShirtSlot).color == players[i]->playerColor);
    }
    return d;
}

}  // namespace

TEST(GolferSkins, ThePlayerWearsTheSelectionAndNoBotWearsIt) {
    for (uint64_t seed = 1; seed <= 6; ++seed) {
        for (bool bots : {false, true}) {
            SCOPED_TRACE("seed " + std::to_string(seed) + (bots ? ", a match of bots" : ""));
            const Dressed d = OpenMatch(seed, 7, bots);
            EXPECT_EQ(d.local, 7);
            ASSERT_EQ(d.others.size(), 7u);
            ASSERT_EQ(d.wearsIt.size(), 8u);
            EXPECT_TRUE(d.wearsIt[0]) << "the figure wears what the dresser says";
            EXPECT_TRUE(d.inItsColour[0]) << "the new skin hid the player colour";
            for (size_t i = 0; i < d.others.size(); ++i) {
                EXPECT_NE(d.others[i], 7) << "golfer " << i + 1 << " wears the player's skin";
                EXPECT_TRUE(d.wearsIt[i + 1]) << "golfer " << i + 1;
                EXPECT_TRUE(d.inItsColour[i + 1]) << "golfer " << i + 1;
            }
        }
    }
}

TEST(GolferSkins, TheSeedDecidesTheBotsSkins) {
    EXPECT_EQ(OpenMatch(4, 2).others, OpenMatch(4, 2).others) << "a replayed seed dresses the bots alike";
    bool differ = false;
    for (uint64_t seed = 5; seed <= 8 && !differ; ++seed) differ = OpenMatch(seed, 2).others != OpenMatch(4, 2).others;
    EXPECT_TRUE(differ) << "every seed dressed the bots alike";
}
