/*
 * Holds the one provider through which the shop takes money and rewarded views, and the built-in
 * provider that approves both within the call itself.
 */
#include "shop/StoreProvider.h"

#include "engine/core/Log.h"
#include "shop/PriceFormat.h"

namespace swingshot {

namespace {
// Built on first use, so the provider is never null. Installing another destroys the old one, so a
// reference from Current() must not be kept across Install.
std::unique_ptr<StoreProvider>& Installed() {
    static std::unique_ptr<StoreProvider> provider = std::make_unique<BuiltInStoreProvider>();
    return provider;
}
}  // namespace

StoreProvider& StoreProvider::Current() { return *Installed(); }

void StoreProvider::Install(std::unique_ptr<StoreProvider> provider) {
    Installed() = provider ? std::move(provider) : std::make_unique<BuiltInStoreProvider>();
}

void BuiltInStoreProvider::PayMoney(const std::string& itemId, int hundredths, std::function<void(bool)> done) {
    engine::Log::Info("built-in store: " + itemId + " (" + FormatHundredths(hundredths) +
                      ") delivered at once, no payment taken");
    done(true);
}

void BuiltInStoreProvider::ShowRewardedView(const std::string& itemId, std::function<void(bool)> done) {
    engine::Log::Info("built-in store: one view counted for " + itemId + ", no advert shown");
    done(true);
}

}  // namespace swingshot
