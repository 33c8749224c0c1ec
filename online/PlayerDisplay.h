#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/time/Routine.h"

namespace engine {
class TextLabel;
class Transform;
}  // namespace engine

namespace swingshot {

class SkinLoader;

/// A golfer with a name plate on the matchmaking screen: shows one player, or cycles through
/// random golfers, names and trophy counts while the opponent is still unknown.
class PlayerDisplay : public engine::Component {
public:
    /// The nickname. Scene data.
    engine::TextLabel* nickNameText = nullptr;
    /// The trophy count, as a decimal number. Scene data.
    engine::TextLabel* trophyCountText = nullptr;
    /// The name plate; detached from its parent before the first frame when unparentInfoCanvas is set.
    engine::Transform* playerInfoCanvas = nullptr;
    /// The golfer shown. Scene data, or made on first use when `figureStand` is set.
    SkinLoader* skin = nullptr;
    /// Where the golfer stands when the scene gives none: the skin catalogue's base figure is made
    /// there on first use (the catalogue may wake with the scene, after it was built). Scene data.
    engine::Transform* figureStand = nullptr;
    bool unparentInfoCanvas = false;

    void Start() override;

    void SetSkin(int skinIndex);
    void SetNickName(const std::string& nickName);
    void SetTrophyCount(int trophyCount);
    /// Every 0.15 s a random skin, name and trophy count (2 to 199), until stopped.
    void StartCyclingPlayers();
    void StopCyclingPlayers();
    bool cycling() const { return cycling_ != 0; }
    /// The skin index shown last.
    int GetSkin() const { return skinIndex_; }
    const std::string& nickName() const { return nickName_; }
    int trophyCount() const { return trophyCount_; }

private:
    /// Makes the golfer at `figureStand` when there is none yet and the catalogue is up.
    void EnsureFigure();
    engine::Routine CycleRoutine();
    engine::RoutineId cycling_ = 0;
    int skinIndex_ = 0;
    std::string nickName_;
    int trophyCount_ = 0;
};

}  // namespace swingshot
