#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "shop/CurrencyType.h"

namespace swingshot {

/// What the shop sells and how it is laid out, from assets/shop.json.
struct ShopContent {
    enum class Kind { Coins, Gems, Chest, Skin, Emote };
    struct Item {
        /// The item's identity (its object's name, hence its keys).
        std::string name;
        Kind kind = Kind::Coins;
        std::string itemName;
        std::string description;
        CurrencyType currency = CurrencyType::Coin;
        int cost = 0;
        bool unique = false;
        /// The glyph and disc colour of items without a figure.
        std::string icon;
        engine::Color iconColor = engine::Color::White();
        /// Coins or gems of a pack, the skin of a skin, the celebrate emote of an emote.
        int amount = 0;
    };

    /// Shown before a money price.
    std::string moneyPrefix;
    /// Pictures a second of the skin and of the emote previews (0: one still picture).
    float skinPreviewFramesPerSecond = 0;
    float emotePreviewFramesPerSecond = 0;
    std::vector<Item> items;
    /// The fixed offer, item names in button order.
    std::vector<std::string> shelf;
    /// The rotating offer.
    std::string rotatingId;
    int rotateHours = 24;
    std::string startDatetime;
    std::vector<std::vector<std::string>> rotatingGroups;

    /// Reads and checks assets/shop.json; throws std::runtime_error naming the file and the field
    /// of a bad value (unknown kind or currency, a negative price, a name used twice or not
    /// defined, fewer than one rotating group, a period that is not positive, a bad start date).
    static ShopContent Load(const std::filesystem::path& assetsDir);
    /// The item named `name`, null when none.
    const Item* Find(const std::string& name) const;
};

}  // namespace swingshot
