/*
 * Keeps the local player's skin choice and ownership in memory, mirrors both to the preferences,
 * and builds the figures that wear the skins. Awake must run first: it claims Instance, lends
 * skinTemplates to SkinLoader and fills unlocked and skinIndex, which the queries and setters then
 * use. Unlock and SetSkinIndex write to the store as they change memory, so a later Awake finds
 * the same state.
 */
#include "shop/SkinManager.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/loop/Engine.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/GameObject.h"
#include "golfers/SkinLoader.h"
#include "shop/DisplayOrder.h"

namespace swingshot {

SkinManager* SkinManager::Instance = nullptr;

namespace {

std::string UnlockKey(int index) {
    return "skin" + std::to_string(index) + "Unlocked";
}

}  // namespace

SkinManager::SkinManager(std::vector<SkinTemplate> templates)
    : skinTemplates(std::move(templates)) {}

SkinManager::~SkinManager() {
    // SkinLoader was given a pointer to this object's skinTemplates, so it must be cleared before
    // the vector dies. A duplicate that Awake turned away fails this test and leaves the live
    // singleton's catalogue alone.
    if (Instance == this) {
        Instance = nullptr;
        SkinLoader::SetCatalogue(nullptr);
    }
}

void SkinManager::Awake() {
    if (Instance && Instance != this) {
        engine::Destroy(this);
        return;
    }
    if (skinTemplates.empty()) throw std::logic_error("SkinManager: no skin templates");
    Instance = this;
    engine::Engine::Current().DontDestroyOnLoad(gameObject());
    SkinLoader::SetCatalogue(&skinTemplates);

    const int count = GetSkinsCount();
    // A selection drawn here is not written back, so each Awake draws again until SetSkinIndex
    // stores one. The draw covers the whole catalogue, including skins not owned.
    skinIndex = engine::PlayerPrefs::HasKey("skinIndex") ? engine::PlayerPrefs::GetInt("skinIndex")
                                                         : engine::Random::RangeI(0, count);
    if (skinIndex < 0 || skinIndex >= count) {
        // A store written by another build (more skins then) must not dress anyone in nothing.
        engine::Log::Warning("SkinManager: stored skinIndex " + std::to_string(skinIndex) + " is not a skin (0-" +
                             std::to_string(count - 1) + "); the first skin instead");
        skinIndex = 0;
    }
    unlocked.assign(count, false);
    for (int i = 0; i < count; ++i) unlocked[i] = engine::PlayerPrefs::GetInt(UnlockKey(i), 0) == 1;
    // Runs after unlocked has its full size, because Unlock writes into it. With a catalogue of
    // two, Unlock(2) and Unlock(3) return without effect.
    for (int i = 0; i < 4; ++i) Unlock(i);
}

void SkinManager::OnDestroy() {
    if (Instance == this) {
        Instance = nullptr;
        SkinLoader::SetCatalogue(nullptr);
    }
}

void SkinManager::Unlock(int index) {
    if (index < 0)
        throw std::out_of_range("SkinManager::Unlock: negative skin index " + std::to_string(index));
    if (index >= GetSkinsCount()) return;
    unlocked[index] = true;
    engine::PlayerPrefs::SetInt(UnlockKey(index), 1);
}

void SkinManager::UnlockAll() {
    std::fill(unlocked.begin(), unlocked.end(), true);
}

bool SkinManager::IsUnlocked(int index) const {
    return index >= 0 && index < static_cast<int>(unlocked.size()) && unlocked[index];
}

void SkinManager::SetSkinIndex(int index) {
    if (!IsUnlocked(index)) return;
    skinIndex = std::clamp(index, 0, GetSkinsCount() - 1);
    engine::PlayerPrefs::SetInt("skinIndex", skinIndex);
}

engine::GameObject& SkinManager::InstantiateSkin(engine::Scene& scene) {
    return InstantiateSkin(scene, skinIndex);
}

engine::GameObject& SkinManager::InstantiateSkin(engine::Scene& scene, int index) {
    // Both overloads dress the base figure through SkinLoader, whereas InstantiateRandomSkin
    // instantiates the drawn skin's own template.
    engine::GameObject& figure = skinTemplates.at(0).Instantiate(scene);
    auto* loader = figure.GetComponent<SkinLoader>();
    if (!loader)
        throw std::logic_error("SkinManager: the base figure '" + skinTemplates[0].name() +
                               "' has no SkinLoader");
    loader->LoadSkin(index);
    return figure;
}

engine::GameObject& SkinManager::InstantiateRandomSkin(engine::Scene& scene, bool excludePlayerSkin) {
    return skinTemplates.at(GetRandomSkinIndex(excludePlayerSkin)).Instantiate(scene);
}

int SkinManager::GetRandomSkinIndex(bool excludePlayerSkin) const {
    const int count = GetSkinsCount();
    if (!excludePlayerSkin) return engine::Random::RangeI(0, count);
    const bool selectedInRange = skinIndex >= 0 && skinIndex < count;
    // Without this check the loop below could not end: with one skin and skinIndex 0, 1 - 1 = 0
    // and it throws. Redrawing on a hit leaves the other skins equally likely.
    if (count - (selectedInRange ? 1 : 0) < 1) {
        throw std::logic_error("SkinManager::GetRandomSkinIndex: no skin other than the player's to draw");
    }
    int i;
    do {
        i = engine::Random::RangeI(0, count);
    } while (i == skinIndex);
    return i;
}

bool SkinManager::NoSkinsUnlocked() const {
    return std::none_of(unlocked.begin(), unlocked.end(), [](bool b) { return b; });
}

int SkinManager::SkinsRemaining() const {
    return static_cast<int>(std::count(unlocked.begin(), unlocked.end(), false));
}

// Collects the locked indices first so that one draw is enough: with only 4 and 6 locked, either
// comes out with equal chance. Awake makes skin 0 owned, so a result of 0 then means nothing is
// left to unlock.
int SkinManager::GetUnlockSkinIndex() const {
    std::vector<int> locked;
    for (int i = 0; i < static_cast<int>(unlocked.size()); ++i) {
        if (!unlocked[i]) locked.push_back(i);
    }
    if (locked.empty()) return 0;
    return locked[engine::Random::RangeI(0, static_cast<int>(locked.size()))];
}

std::map<int, int> SkinManager::GetSortedUnlockedIndices() const {
    return DisplayOrder(unlocked, skinIndex);
}

}  // namespace swingshot
