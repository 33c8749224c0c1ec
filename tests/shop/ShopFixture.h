#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/prefs/Preferences.h"
#include "engine/scene/GameObject.h"
#include "progression/PlayerProfile.h"
#include "shop/ShopItem.h"
#include "support/TestEngine.h"

namespace shop_test {

/// An engine on a data directory with a profile; `Restart` starts a new engine on the same
/// store, as a second run of the game would.
struct ShopWorld {
    testing_support::TempDir dir;
    std::unique_ptr<testing_support::TestEngine> t;

    ShopWorld() { Restart(); }
    void Restart() {
        t.reset();
        t = std::make_unique<testing_support::TestEngine>(1, dir.path());
        t->Create("Profile").AddComponent<swingshot::PlayerProfile>();
        t->Frame();
    }
    swingshot::PlayerProfile& profile() { return *swingshot::PlayerProfile::Instance; }
    void SetWallet(int coins, int gems) {
        engine::PlayerPrefs::SetInt("coins", coins);
        engine::PlayerPrefs::SetInt("gems", gems);
        profile().ReloadWallet();
    }
    template <typename T = swingshot::ShopItem>
    T& Item(const std::string& name, swingshot::CurrencyType currency, int cost, bool unique = false) {
        T& item = t->Create(name).AddComponent<T>();
        item.currencyType = currency;
        item.cost = cost;
        item.unique = unique;
        item.itemName = name;
        return item;
    }
};

/// Every result a purchase reported, in order.
struct Results {
    std::vector<std::string> purchases;
    std::vector<bool> views;
    swingshot::ShopItem::PurchaseResult purchase() {
        return [this](const std::string& r) { purchases.push_back(r); };
    }
    swingshot::ShopItem::RVResult view() {
        return [this](bool r) { views.push_back(r); };
    }
};

}  // namespace shop_test
