/*
 * Keeps a card's level, copies and unlocked state in the preferences and mirrors them in members
 * for quick reading. Upgrade and AddCopies decide and write inside a transaction on the stored
 * values, then call Load so that the members and the card item follow the store. CheckUpgrade
 * answers from the members alone, so its answer is a forecast and Upgrade may still refuse.
 */
#include "progression/Card.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/GameObject.h"
#include "progression/CardItem.h"
#include "progression/PlayerProfile.h"

namespace swingshot {

using engine::PlayerPrefs;
using Transaction = engine::Preferences::Transaction;

const std::string& Card::cardName() const {
    return gameObject().name;
}

std::string Card::LevelKey() const {
    return "card-lvl-" + cardName();
}
std::string Card::CountKey() const {
    return "card-count-" + cardName();
}
std::string Card::UnlockedKey() const {
    return "unlocked-" + cardName();
}

int32_t Card::GetUpgrade(int32_t lvl) const {
    return upgrades.CopiesFor(lvl);
}

int32_t Card::GetCost(int32_t lvl) const {
    return upgrades.CoinsFor(lvl);
}

// The order decides which reason is given when several apply: a card short of both copies and
// coins reports TooFewCopies.
UpgradeOutcome Card::CheckUpgrade(int32_t coins) const {
    if (level_ >= upgrades.maxLevel) return UpgradeOutcome::AtMaxLevel;
    if (cardCount_ < GetUpgrade(level_)) return UpgradeOutcome::TooFewCopies;
    if (coins < GetCost(level_)) return UpgradeOutcome::TooFewCoins;
    return UpgradeOutcome::Upgraded;
}

UpgradeOutcome Card::Upgrade() {
    PlayerProfile* profile = PlayerProfile::Instance;
    if (!profile) throw std::logic_error("Card " + cardName() + ": an upgrade needs the PlayerProfile");
    // The change may be replayed later, when the store is busy now: it holds copies, not this card.
    auto outcome = std::make_shared<UpgradeOutcome>(UpgradeOutcome::AtMaxLevel);
    // The keys and the table are captured by value, so the change needs nothing from this card
    // when it runs.
    PlayerPrefs::Apply(
        [outcome, table = upgrades, levelKey = LevelKey(), countKey = CountKey()](Transaction& t) {
            // Decided on what the store holds, not on what this copy last read: another copy of the
            // game may have spent the coins or the copies meanwhile.
            const int32_t level = std::max(1, t.GetInt(levelKey, 1));
            const int32_t count = std::max(0, t.GetInt(countKey, 0));
            // The coins are asked for last because that call is the only step that pays them: a
            // refusal over level or copies must leave the wallet alone.
            if (level >= table.maxLevel) {
                *outcome = UpgradeOutcome::AtMaxLevel;
            } else if (count < table.CopiesFor(level)) {
                *outcome = UpgradeOutcome::TooFewCopies;
            } else if (!PlayerProfile::UseCoinsIn(t, table.CoinsFor(level))) {
                *outcome = UpgradeOutcome::TooFewCoins;
            } else {
                t.SetInt(levelKey, level + 1);
                // The price is that of the level being left, and surplus copies carry over: with 7
                // held and 5 needed, 2 remain.
                t.SetInt(countKey, count - table.CopiesFor(level));
                *outcome = UpgradeOutcome::Upgraded;
            }
        });
    // The transaction worked on the store only, so the wallet and this card are read again, after
    // a refusal too, since the stored values may differ from the ones held here.
    profile->ReloadWallet();
    Load();
    if (*outcome != UpgradeOutcome::Upgraded) engine::Log::Info("Card " + cardName() + ": upgrade refused");
    return *outcome;
}

void Card::Credit(int32_t copies) {
    AddCopies(copies, true);
}

void Card::AddCount(int32_t count) {
    AddCopies(count, false);
}

void Card::AddCopies(int32_t copies, bool unlock) {
    if (copies < 0)
        throw std::invalid_argument("Card " + cardName() + ": cannot add a negative number of copies");
    PlayerPrefs::Apply([copies, unlock, name = cardName(), countKey = CountKey(),
                        unlockedKey = UnlockedKey()](Transaction& t) {
        // The sum is taken in 64 bits, because INT32_MAX plus 1 would overflow an int32_t before
        // it could be checked. The throw comes before both writes.
        const int64_t count = static_cast<int64_t>(std::max(0, t.GetInt(countKey, 0))) + copies;
        if (count > INT32_MAX) throw std::overflow_error("Card " + name + ": too many copies");
        t.SetInt(countKey, static_cast<int32_t>(count));
        if (unlock) t.SetInt(unlockedKey, 1);
    });
    Load();
}

void Card::Unlock() {
    PlayerPrefs::SetInt(UnlockedKey(), 1);
    unlocked_ = true;
}

void Card::Load() {
    const int32_t storedLevel = PlayerPrefs::GetInt(LevelKey(), 1);
    if (storedLevel < 1) engine::Log::Warning("Card " + cardName() + ": stored level below 1, read as 1");
    level_ = std::max(1, storedLevel);
    cardCount_ = std::max(0, PlayerPrefs::GetInt(CountKey(), 0));
    // A stored value wins over the scene data, so a stored 0 keeps a card locked even when
    // `intiallyUnlocked` is true. Values other than 1 also read as locked.
    unlocked_ =
        PlayerPrefs::HasKey(UnlockedKey()) ? PlayerPrefs::GetInt(UnlockedKey(), 0) == 1 : intiallyUnlocked;
    if (cardItem) cardItem->Upgrade(level_);
}

void Card::Save() {
    PlayerPrefs::Apply([level = level_, count = cardCount_, unlocked = unlocked_, levelKey = LevelKey(),
                        countKey = CountKey(), unlockedKey = UnlockedKey()](Transaction& t) {
        t.SetInt(levelKey, level);
        t.SetInt(countKey, count);
        t.SetInt(unlockedKey, unlocked ? 1 : 0);
    });
}

}  // namespace swingshot
