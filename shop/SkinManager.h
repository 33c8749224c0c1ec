#pragma once
#include <map>
#include <vector>

#include "engine/scene/Component.h"
#include "golfers/SkinTemplate.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace swingshot {

/// The local player's golfer skins: the catalogue of figures, which skins the player owns and
/// which one is selected, persisted on the preferences store ("skinIndex", "skin<i>Unlocked").
/// A long-lived singleton: the first one becomes Instance and survives scene loads; a second
/// one removes itself. Main thread only.
class SkinManager : public engine::Component {
public:
    /// The singleton, null until one wakes.
    static SkinManager* Instance;

    /// One figure per skin, in skin-index order; entry 0 is also the base figure into which any
    /// skin is loaded. Scene data: given at construction.
    std::vector<SkinTemplate> skinTemplates;
    /// Owned flag per skin index.
    std::vector<bool> unlocked;
    /// The selected skin.
    int skinIndex = 0;

    /// A manager over `templates` (at least one); it wakes as the singleton.
    explicit SkinManager(std::vector<SkinTemplate> templates);
    /// Clears Instance and the skin loader's catalogue when it is the singleton.
    ~SkinManager() override;

    /// Becomes Instance (or removes itself as a duplicate), loads the selection and ownership and
    /// gives skins 0-3 to everyone (writing their keys). Throws std::logic_error with no skins.
    void Awake() override;
    /// Clears Instance and the skin loader's catalogue when it is the singleton.
    void OnDestroy() override;

    /// Owns skin `index` and writes "skin<index>Unlocked" = 1; an index past the catalogue does
    /// nothing. A negative index throws std::out_of_range.
    void Unlock(int index);
    /// Owns every skin in memory only.
    void UnlockAll();
    /// False for an index outside the catalogue.
    bool IsUnlocked(int index) const;
    /// Selects an owned skin and writes "skinIndex"; a skin not owned changes nothing.
    void SetSkinIndex(int index);

    /// A new figure from skinTemplates[0] at the root of `scene`, dressed in the selected skin.
    engine::GameObject& InstantiateSkin(engine::Scene& scene);
    /// The same, dressed in skin `index` (clamped to the catalogue).
    engine::GameObject& InstantiateSkin(engine::Scene& scene, int index);
    /// A new figure built straight from the template of a random skin.
    engine::GameObject& InstantiateRandomSkin(engine::Scene& scene, bool excludePlayerSkin);
    /// Uniform in [0, skins); with `excludePlayerSkin`, never the selected skin. Throws
    /// std::logic_error when excluding leaves no skin to draw.
    int GetRandomSkinIndex(bool excludePlayerSkin) const;

    /// Number of skins in the catalogue.
    int GetSkinsCount() const { return static_cast<int>(skinTemplates.size()); }
    /// No skin owned.
    bool NoSkinsUnlocked() const;
    /// Number of skins not owned.
    int SkinsRemaining() const;
    /// Every skin owned.
    bool AllSkinsUnlocked() const { return SkinsRemaining() == 0; }
    /// 0 when every skin is owned, otherwise a skin not owned, uniformly.
    int GetUnlockSkinIndex() const;
    /// Display order: position 0 the selected skin, then the owned skins in ascending order, then
    /// those not owned in ascending order (a selected skin not owned appears there again).
    std::map<int, int> GetSortedUnlockedIndices() const;
};

}  // namespace swingshot
