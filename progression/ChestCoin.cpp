/*
 * Describes and pays out a coin reward: AddCount passes count_ to the profile, throwing if there
 * is none, then logs the balance as it stands after the credit.
 */
#include "progression/ChestCoin.h"

#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "progression/PlayerProfile.h"

namespace swingshot {

std::string ChestCoin::Describe() const { return "coins x" + std::to_string(count_); }

void ChestCoin::AddCount() {
    if (!PlayerProfile::Instance) throw std::logic_error("ChestCoin: no PlayerProfile to credit coins to");
    PlayerProfile::Instance->AddCoins(count_);
    engine::Log::Info("chest: credited coins x" + std::to_string(count_) + ", coins now " +
                      std::to_string(PlayerProfile::Instance->coins()));
}

}  // namespace swingshot
