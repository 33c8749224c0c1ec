/*
 * Builds the pair of components that the progression tests run on and hands back the profile,
 * which stays owned by its game object and so must not be used after the engine is gone.
 */
#pragma once
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "progression/LeagueManager.h"
#include "progression/PlayerProfile.h"
#include "support/TestEngine.h"

namespace testing_support {

/// A profile and a league manager on one object, as the start-up scene has them.
inline swingshot::PlayerProfile& AddProfileAndLeagues(TestEngine& t,
                                                      std::vector<int32_t> widths = {10, 20, 30},
                                                      std::vector<std::string> names = {"Bronze", "Silver",
                                                                                        "Gold"}) {
    engine::GameObject& services = t.Create("Services");
    auto& profile = services.AddComponent<swingshot::PlayerProfile>();
    auto& leagues = services.AddComponent<swingshot::LeagueManager>();
    // Set after both components are attached, so nothing they do while being added can see these
    // leagues yet.
    leagues.trophyAmounts = std::move(widths);
    leagues.leagueNames = std::move(names);
    return profile;
}

}  // namespace testing_support
