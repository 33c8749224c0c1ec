#pragma once
#include <functional>
#include <memory>
#include <string>

namespace swingshot {

/// Where money payments and rewarded views come from. A real store or advert network implements
/// this and is installed with StoreProvider::Install; the shop itself never changes. Each call
/// answers through `done` exactly once, on the main thread (at once or in a later frame).
class StoreProvider {
public:
    virtual ~StoreProvider() = default;
    /// Takes the payment of `hundredths` for the item `itemId`; `done(true)` when it was paid.
    virtual void PayMoney(const std::string& itemId, int hundredths, std::function<void(bool paid)> done) = 0;
    /// Shows a rewarded view for `itemId`; `done(true)` when it counts.
    virtual void ShowRewardedView(const std::string& itemId, std::function<void(bool watched)> done) = 0;

    /// The installed provider; the built-in one until another is installed.
    static StoreProvider& Current();
    /// Installs `provider` (null puts the built-in one back).
    static void Install(std::unique_ptr<StoreProvider> provider);
};

/// The provider the game ships with: money items are delivered at once with no payment taken, and
/// every press counts one view with no advert shown. Both say so in the log.
class BuiltInStoreProvider : public StoreProvider {
public:
    void PayMoney(const std::string& itemId, int hundredths, std::function<void(bool paid)> done) override;
    void ShowRewardedView(const std::string& itemId, std::function<void(bool watched)> done) override;
};

}  // namespace swingshot
