// The shop screen as the app builds it from assets/shop.json, run headless: what a button shows,
// what a press does, popups, the counters and the scene changes.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/GameServices.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextLabel.h"
#include "kit/Assets.h"
#include "kit/SceneNames.h"
#include "kit/ui/Palette.h"
#include "progression/PlayerProfile.h"
#include "shop/CoinCountUI.h"
#include "shop/I_UI3DRendItem.h"
#include "shop/NotEnoughPopup.h"
#include "shop/Shop3dRend.h"
#include "shop/ShopButton.h"
#include "shop/ShopItemPopup.h"
#include "kit/SceneFlow.h"
#include "shop/ShopScreen.h"
#include "shop/SkinManager.h"
#include "shop/UI3DRenderer.h"
#include "shop/UI3DRendererCam.h"
#include "support/TestEngine.h"

using namespace swingshot;
using engine::PlayerPrefs;

namespace {

// Holds one store directory for the whole test and one engine at a time. The directory is declared
// before the engine, so it is destroyed after it, and an engine opened later on the same directory
// finds what the earlier one stored. That is how the tests imitate a restart.
struct Shop {
    testing_support::TempDir dir;
    std::unique_ptr<testing_support::TestEngine> t;
    std::vector<std::string> transitions;

    Shop() { Open(); }
    // The transition hook is a static that captures this fixture. Clearing it here, before the
    // members go, keeps a later scene change from writing into a destroyed vector.
    ~Shop() { SceneFlow::defaultTransition = nullptr; }
    // Starts, or restarts, the game on the same store and loads the shop. A negative amount leaves
    // the stored balance as it is, while 0 is a real balance: Open(0, 119) writes no coins and 119
    // gems, and Open() keeps whatever the last run left. References to buttons of the previous
    // scene are dead after this call.
    void Open(int coins = -1, int gems = -1) {
        // The old engine must be gone before the new one is built. Without the reset, make_unique
        // would construct the second engine while the first still held the same directory and the
        // static Instance pointers.
        t.reset();
        t = std::make_unique<testing_support::TestEngine>(1, dir.path());
        // Records the scene name in place of changing the scene, so the shop stays loaded and a
        // test can go on pressing its buttons.
        SceneFlow::defaultTransition = [this](const std::string& scene) { transitions.push_back(scene); };
        t->engine().scenes().Register(scenes::kShop, [](engine::Scene& scene) {
            EnsureGameServices(scene, AssetsDir());
            BuildShopScreen(scene, AssetsDir());
        });
        // The balances are written before the scene loads, because the services created during the
        // load are the ones that read them.
        if (coins >= 0) PlayerPrefs::SetInt("coins", coins);
        if (gems >= 0) PlayerPrefs::SetInt("gems", gems);
        t->engine().scenes().LoadScene(scenes::kShop);
        t->Frame(2);
    }
    /// The first button of the fixed offer (or, with rotating, of the daily one) showing `item`.
    ShopButton& Button(const std::string& item) {
        for (ShopButton* b : t->scene().FindObjectsOfType<ShopButton>(true)) {
            // The info popup is itself a ShopButton and shows the same item as the button that
            // opened it, so without this skip a search could return the popup.
            if (dynamic_cast<ShopItemPopup*>(b)) continue;
            if (b->shopItem && b->shopItem->gameObject().name == item) return *b;
        }
        // A fatal gtest assertion only compiles in a function returning void, so a missing item is
        // reported by an exception, which fails the calling test.
        throw std::logic_error("no button shows " + item);
    }
    void Press(ShopButton& b) {
        // The click event is invoked directly, with no pointer involved, so the interactable state
        // has to be checked here. A failure returns from Press only; the calling test carries on
        // with its own expectations.
        ASSERT_TRUE(b.buyButton->interactable);
        b.buyButton->onClick.Invoke();
        t->Frame();
    }
    size_t Rigs() { return t->scene().FindObjectsOfType<UI3DRendererCam>(true).size(); }
    int Popups() { return static_cast<int>(t->scene().FindObjectsOfType<NotEnoughPopup>(true).size()); }
};

// The price of 500 leaves 100 of the 600 coins. Both the profile and the skin manager are checked,
// since the purchase has to reach the two of them.
TEST(ShopScreen, ASkinBoughtWithCoinsShowsPurchasedAndStaysBoughtAfterARestart) {
    Shop s;
    s.Open(600, 0);
    engine::LogCapture log;
    ShopButton& b = s.Button("SkinGentleman");
    EXPECT_EQ(b.costText->text, "500");
    EXPECT_FALSE(b.purchasedOverlay->activeSelf());
    s.Press(b);
    EXPECT_EQ(PlayerProfile::Instance->coins(), 100);
    EXPECT_TRUE(b.purchasedOverlay->activeSelf());
    EXPECT_FALSE(b.buyButton->interactable);
    EXPECT_TRUE(SkinManager::Instance->IsUnlocked(4));
    EXPECT_TRUE(log.Contains("unlock skin: 4"));
    EXPECT_TRUE(log.Contains("purchase result: success"));

    // Reopening without amounts keeps the store, so the purchase has to come back from it. The
    // button is looked up again because the earlier reference belongs to the scene just destroyed.
    s.Open();
    ShopButton& again = s.Button("SkinGentleman");
    EXPECT_TRUE(again.purchasedOverlay->activeSelf());
    EXPECT_FALSE(again.buyButton->interactable);
    EXPECT_EQ(PlayerPrefs::GetInt("skin4Unlocked"), 1);
}

// A price that is not covered leaves the button pressable: Press asserts that. The refusal comes
// at the press, as a popup and a log line, with the gems still at 119.
TEST(ShopScreen, TooFewGemsOpensTheNotEnoughPopupOnTheCanvasAndSpendsNothing) {
    Shop s;
    s.Open(0, 119);
    engine::LogCapture log;
    ShopButton& b = s.Button("SkinChampion");
    EXPECT_EQ(b.costText->color, ui::Palette::kCoral) << "a price not covered shows red before the press";
    s.Press(b);
    EXPECT_EQ(s.Popups(), 1);
    EXPECT_TRUE(log.Contains("Not enough gems"));
    EXPECT_EQ(PlayerProfile::Instance->gems(), 119);
    EXPECT_FALSE(b.purchasedOverlay->activeSelf());
    NotEnoughPopup* popup = s.t->scene().FindObjectOfType<NotEnoughPopup>(true);
    EXPECT_NE(popup->gameObject().GetComponentInParent<engine::Canvas>(), nullptr);
    popup->Hide();
    // Hide is given a frame to take effect before the popups are counted again.
    s.t->Frame();
    EXPECT_EQ(s.Popups(), 0);
}

// Starts one coin below the price of 500 and adds exactly one, so the test pins the boundary: a
// balance equal to the price counts as enough. The label is refreshed by a frame, not by AddCoins
// itself, hence the step before each check.
TEST(ShopScreen, ThePriceTurnsWhiteOnceTheCoinsCoverIt) {
    Shop s;
    s.Open(499, 0);
    ShopButton& b = s.Button("SkinGentleman");
    s.t->Frame();
    EXPECT_EQ(b.costText->color, ui::Palette::kCoral);
    PlayerProfile::Instance->AddCoins(1);
    s.t->Frame();
    EXPECT_EQ(b.costText->color, ui::Palette::kWhite);
}

// Three presses make the purchase: the label goes 0/3, 1/3, 2/3, and the third press brings the
// overlay in place of a further count. The restart falls between the second and third press, so a
// count held only in memory would start over at 0/3.
TEST(ShopScreen, ThreeViewsOnAThreeViewItemCountOnTheButtonThenBuyIt) {
    Shop s;
    ShopButton& b = s.Button("EmoteVictoryDance");
    EXPECT_EQ(b.costText->text, "0/3");
    s.Press(b);
    EXPECT_EQ(b.costText->text, "1/3");
    s.Press(b);
    EXPECT_EQ(b.costText->text, "2/3");
    s.Open();
    ShopButton& again = s.Button("EmoteVictoryDance");
    EXPECT_EQ(again.costText->text, "2/3") << "views are kept across a restart";
    s.Press(again);
    EXPECT_TRUE(again.purchasedOverlay->activeSelf());
    EXPECT_FALSE(again.buyButton->interactable);
}

TEST(ShopScreen, FigureItemsGetARigEachAndPictureItemsShowTheirIcon) {
    // The rig counter is static and shared by the whole test process, so only its growth since
    // this point says anything about this shop.
    const int before = UI3DRenderer::num;
    Shop s;
    int figures = 0;
    for (ShopButton* b : s.t->scene().FindObjectsOfType<ShopButton>(true)) {
        if (!b->shopItem) continue;
        auto* preview = b->gameObject().GetComponent<Shop3dRend>();
        ASSERT_NE(preview, nullptr);
        // Whether an item is a figure is decided by its interface, so new items in the shop data
        // fall into the right branch without a change here.
        if (dynamic_cast<I_UI3DRendItem*>(b->shopItem)) {
            ++figures;
            EXPECT_FALSE(b->iconImage->activeSelf()) << b->shopItem->gameObject().name;
            EXPECT_NE(preview->uI3DRenderer->uiRendCam, nullptr);
        } else {
            EXPECT_TRUE(b->iconImage->activeSelf()) << b->shopItem->gameObject().name;
            // A picture item still has the preview component, but it is disabled, its renderer
            // object is inactive and no camera was made for it.
            EXPECT_FALSE(preview->enabled());
            EXPECT_FALSE(preview->uI3DRenderer->gameObject().activeSelf());
            EXPECT_EQ(preview->uI3DRenderer->uiRendCam, nullptr);
        }
    }
    // Guards the count below: with no figure items at all, 0 rigs for 0 figures would pass.
    EXPECT_GT(figures, 0);
    EXPECT_EQ(UI3DRenderer::num - before, figures) << "one rig per figure, none for pictures";
}

// A price in money is plain text, so the currency icon is hidden. The second Press also proves
// that the button stayed interactable after the first, and the 100 gems are the balance after both
// deliveries.
TEST(ShopScreen, AMoneyItemIsDeliveredAtTheFirstPressAndCanBeBoughtAgain) {
    Shop s;
    ShopButton& b = s.Button("GemsPouch");
    EXPECT_EQ(b.costText->text, "选手1.99");
    EXPECT_FALSE(b.currencyImage->activeSelf());
    s.Press(b);
    s.Press(b);
    EXPECT_EQ(PlayerProfile::Instance->gems(), 100);
    EXPECT_FALSE(b.purchasedOverlay->activeSelf());
}

TEST(ShopScreen, TheInfoPopupShowsTheDescriptionInLinesAndBuysForItsButton) {
    Shop s;
    s.Open(1000, 0);
    ShopButton& b = s.Button("SkinGentleman");
    // Counted before the popup opens, so the checks do not depend on how many figures the shop
    // sells.
    const size_t rigs = s.Rigs();
    b.ShowInfo();
    s.t->Frame();
    EXPECT_EQ(s.Rigs(), rigs + 1) << "the popup previews the figure with a rig of its own";
    ShopItemPopup* popup = s.t->scene().FindObjectOfType<ShopItemPopup>(true);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->descText->text, "Tweed, a bow tie and perfect manners.\nYours for good.");
    EXPECT_EQ(popup->itemNameText->text, "GENTLEMAN");
    // Buys through the popup's own button. The 500 coins left of 1000 show that the price was
    // taken once, although both the popup and the originating button show the item.
    popup->buyButton->onClick.Invoke();
    s.t->Frame();
    // The popup is searched for again because the old pointer may no longer be used once the popup
    // has closed.
    EXPECT_EQ(s.t->scene().FindObjectOfType<ShopItemPopup>(true), nullptr) << "the popup closes";
    EXPECT_EQ(s.Rigs(), rigs) << "its rig goes with it";
    EXPECT_TRUE(b.purchasedOverlay->activeSelf()) << "the originating button shows the outcome";
    EXPECT_EQ(PlayerProfile::Instance->coins(), 500);
}

// The chest takes 250 of the 300 coins. The scene change is only recorded, which is why the back
// button can still be found in the shop afterwards.
TEST(ShopScreen, TheChestOpensTheChestSceneAndBackLeadsToTheMenu) {
    Shop s;
    s.Open(300, 0);
    s.Press(s.Button("ChestWooden"));
    EXPECT_EQ(s.transitions, std::vector<std::string>{scenes::kChest});
    EXPECT_EQ(PlayerProfile::Instance->coins(), 50);
    engine::GameObject* back = s.t->scene().Find("BackButton");
    ASSERT_NE(back, nullptr);
    back->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_EQ(s.transitions.back(), scenes::kMainMenu);
}

TEST(ShopScreen, CountersShowThousandsAndLeadToTheShop) {
    Shop s;
    s.Open(1250, 3);
    s.t->Frame();
    CoinCountUI* coins = s.t->scene().FindObjectOfType<CoinCountUI>();
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->text()->text, "1,250");
    PlayerProfile::Instance->AddCoins(1000);
    // The counter runs up to a new amount over time, so it gets a second to arrive at 2,250 before
    // its text is read.
    s.t->Seconds(1);
    EXPECT_EQ(coins->text()->text, "2,250") << "a change counts there and keeps its separators";
    coins->gameObject().GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_EQ(s.transitions, std::vector<std::string>{scenes::kShop});
}

}  // namespace

namespace {

// Loads a copy of the real shop data in which only the first item's amount is changed to a skin
// that does not exist. The services still read the real assets; just the shop screen is built from
// the altered directory.
TEST(ShopScreen, ASkinTheGameDoesNotHaveIsReportedAndTheShopStaysUp) {
    testing_support::TempDir assets;
    nlohmann::json j = nlohmann::json::parse(std::ifstream(AssetsDir() / "shop.json"));
    j["items"][0]["amount"] = 42;
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the scene reads it.
    std::ofstream(assets.path() / "shop.json") << j.dump();
    testing_support::TestEngine t;
    t.engine().scenes().Register(scenes::kShop, [&assets](engine::Scene& scene) {
        EnsureGameServices(scene, AssetsDir());
        BuildShopScreen(scene, assets.path());
    });
    // Capturing starts before the load because the message is logged while the shop is being
    // built.
    engine::LogCapture log;
    t.engine().scenes().LoadScene(scenes::kShop);
    t.Frame(2);
    EXPECT_TRUE(log.Contains("sells skin 42"));
    EXPECT_NE(t.scene().Find("BackButton"), nullptr) << "the rest of the shop is there";
}

}  // namespace
