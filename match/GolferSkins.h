#pragma once
#include <vector>

#include "engine/scene/Component.h"

namespace swingshot {

class PlayerController;

/// Dresses the golfers of a match before its first frame, once the skins' owner is awake: the
/// player's golfer in the selected skin, every other golfer in a random skin other than the
/// player's, so nobody on the course looks like the player. The draws come from the game's
/// seeded generator, so a match replayed with its seed dresses everyone alike. Each golfer's player
/// colour goes back over its new skin's shirt and trousers, whichever of them started first.
class GolferSkins : public engine::Component {
public:
    /// The player's golfer. Scene data.
    PlayerController* localGolfer = nullptr;
    /// Everyone else, in roster order. Scene data.
    std::vector<PlayerController*> otherGolfers;

    /// Dresses them all. Throws std::logic_error without the SkinManager or the local golfer, or
    /// for a golfer whose figure has no SkinLoader.
    void Start() override;

    /// The skin the player's golfer wears (-1 before Start).
    int localSkin() const { return localSkin_; }
    /// The skins of the others, in their order (empty before Start).
    const std::vector<int>& otherSkins() const { return otherSkins_; }

private:
    int localSkin_ = -1;
    std::vector<int> otherSkins_;
};

}  // namespace swingshot
