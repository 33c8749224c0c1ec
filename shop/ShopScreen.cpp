/*
 * Builds the shop scene from the loaded content. The items come first, as components on named
 * objects of their own; the rotating offer and the shelf then look them up by name, so the buttons
 * only point at what they sell. ButtonLook carries the settings the buttons share and the two
 * functions that build the popups on demand. Those functions and the builder of the offer cells
 * can run after BuildShopScreen has returned, so they must not refer to its locals.
 */
#include "shop/ShopScreen.h"

#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Light.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "kit/ui/Layout.h"
#include "kit/ui/Popup.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/Widgets.h"
#include "shop/ChestShopItem.h"
#include "shop/CoinCountUI.h"
#include "shop/CoinShopItem.h"
#include "shop/EmoteShopItem.h"
#include "shop/GemCountUI.h"
#include "shop/GemShopItem.h"
#include "shop/NotEnoughPopup.h"
#include "shop/RotatingShop.h"
#include "shop/Shop3dRend.h"
#include "shop/ShopButton.h"
#include "shop/ShopContent.h"
#include "shop/ShopEmoteAnimator.h"
#include "shop/ShopItemPopup.h"
#include "shop/ShopUI.h"
#include "shop/SkinShopItem.h"
#include "shop/UI3DRenderer.h"
#include "shop/UI3DRendererCam.h"

namespace swingshot {

namespace {
using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;
using ui::Place;
using namespace ui::Palette;

constexpr Vec2 kCellSize{160, 236};
const engine::Color kPreviewBackground = engine::Color::FromBytes(0x7c, 0xc4, 0xff);

/// Everything a button needs from the screen, shared by every button and popup it builds.
struct ButtonLook {
    std::string moneyPrefix;
    float skinFps = 0;
    float emoteFps = 0;
    ShopPopupTemplate notEnough;
    ShopPopupTemplate info;
};

/// The component of the item's kind, with what that kind delivers.
ShopItem& AddKind(GameObject& holder, const ShopContent::Item& it) {
    // The meaning of amount depends on the kind: a number of coins or gems, or the index of a skin
    // or an emote. A chest has no use for it.
    switch (it.kind) {
        case ShopContent::Kind::Coins: {
            auto& pack = holder.AddComponent<CoinShopItem>();
            pack.numCoins = it.amount;
            return pack;
        }
        case ShopContent::Kind::Gems: {
            auto& pack = holder.AddComponent<GemShopItem>();
            pack.numGems = it.amount;
            return pack;
        }
        case ShopContent::Kind::Chest: return holder.AddComponent<ChestShopItem>();
        case ShopContent::Kind::Skin: {
            auto& skin = holder.AddComponent<SkinShopItem>();
            skin.skinIdx = it.amount;
            return skin;
        }
        case ShopContent::Kind::Emote: {
            auto& emote = holder.AddComponent<EmoteShopItem>();
            emote.emoteIdx = it.amount;
            emote.emoteAnimator = ShopEmoteAnimator::Template(it.amount);
            return emote;
        }
    }
    // Reached only by a value outside the enumerators, as every listed kind returns above.
    throw std::logic_error("shop: item " + it.name + " has no kind");
}

// Fills in what the kinds share; the field particular to a kind is already set by AddKind.
ShopItem& AddItem(GameObject& holder, const ShopContent::Item& it) {
    ShopItem* item = &AddKind(holder, it);
    item->cost = it.cost;
    item->currencyType = it.currency;
    item->icon = it.icon;
    item->iconColor = it.iconColor;
    item->itemName = it.itemName;
    item->itemDescription = it.description;
    item->unique = it.unique;
    return *item;
}

/// The items live on objects of their own, named after them, so that their keys follow the name.
std::vector<std::pair<std::string, ShopItem*>> BuildItems(engine::Scene& scene, const ShopContent& content) {
    GameObject& items = scene.CreateObject("ShopItems");
    std::vector<std::pair<std::string, ShopItem*>> out;
    for (const ShopContent::Item& it : content.items) {
        // The object name becomes part of the stored keys: an item named hat is recorded under
        // bought-shop-item-hat. Renaming an item in the content therefore loses sight of its
        // earlier purchases and counted views.
        GameObject& holder = scene.CreateObject(it.name, items.transform());
        // The list holds plain pointers; the components belong to their scene objects, which must
        // outlive the buttons that use them.
        out.emplace_back(it.name, &AddItem(holder, it));
    }
    return out;
}

ShopItem* Lookup(const std::vector<std::pair<std::string, ShopItem*>>& items, const std::string& name) {
    for (auto& [n, item] : items) {
        if (n == name) return item;
    }
    // Throwing here keeps a null item out of the offer groups and the shelf, which use the result
    // unchecked.
    throw std::logic_error("shop: no item named " + name);
}

/// The figure or icon area of a button: a preview image with its renderer, and an icon beside it.
void BuildPicture(GameObject& cell, ShopButton& button, float fps, Vec2 size, float top) {
    GameObject& picture = ui::Rect(cell.transform(), "Preview", Place::At(Vec2(0.5f, 1), Vec2(0, top), size, Vec2(0.5f, 1)));
    engine::Image& image = ui::Panel(picture, engine::Color::White(), 14);
    UI3DRenderer& renderer = picture.AddComponent<UI3DRenderer>();
    renderer.rawImage = &image;
    renderer.camTemplate = UI3DRendererCam::DefaultTemplate(kPreviewBackground);
    renderer.framesPerSecond = fps;
    cell.AddComponent<Shop3dRend>().uI3DRenderer = &renderer;
    // Centres the 80 high icon on the picture: with size 132 and top -6 its upper edge is at -6 -
    // 66 + 40 = -32 and its middle at -72, the same as the picture's.
    button.iconImage = &ui::Icon(cell.transform(), "Icon", Place::At(Vec2(0.5f, 1), Vec2(0, top - size.y * 0.5f + 40), Vec2(80), Vec2(0.5f, 1)),
                                 "?", kSun, kWhite);
}

/// The buy button: currency icon and price on a gold button.
void BuildBuyButton(GameObject& cell, ShopButton& button) {
    engine::Button& buy = ui::ChunkyButton(cell.transform(), "BuyButton", Vec2(0.5f, 0), Vec2(0, 34), Vec2(144, 54), "", ui::kGreenButton);
    button.buyButton = &buy;
    Transform& face = buy.transform();
    button.currencyImage = &ui::Icon(face, "Currency", Place::At(Vec2(0, 0.5f), Vec2(10, 2), Vec2(34), Vec2(0, 0.5f)), "$", kSun, kSunDark);
    // Leaves the left side to the currency icon: on the 144 wide face the text area is 100 wide
    // and its centre lies 18 to the right.
    GameObject& cost = ui::Rect(face, "Cost", Place::Span(Vec2(0), Vec2(1), Vec2(18, 2), Vec2(-44, 0)));
    button.costText = &ui::Text(cost, "", 24, kWhite);
    // The reference stays valid because the buy button is a descendant of the object that carries
    // the ShopButton. Buy is virtual, so in the info popup the same handler runs
    // ShopItemPopup::Buy.
    buy.onClick.Subscribe([&button] { button.Buy(); });
}

void BuildPurchasedOverlay(GameObject& cell, ShopButton& button) {
    GameObject& overlay = ui::Fill(cell.transform(), "PurchasedOverlay");
    // Block makes the overlay take the taps, so the buttons it covers cannot be pressed.
    ui::Panel(overlay, engine::Color::FromBytes(0x05, 0x0c, 0x1e, 170), 18, ui::Hits::Block);
    GameObject& label = ui::Rect(overlay.transform(), "Label", Place::At(Vec2(0.5f, 0), Vec2(0, 34), Vec2(150, 50)));
    ui::Panel(label, kGrassDark, 14);
    ui::Text(label, "PURCHASED", 22, kWhite);
    // Starts hidden; the button is given the object so that it can show it for a bought item.
    overlay.SetActive(false);
    button.purchasedOverlay = &overlay;
}

// Serves the shop's buttons and the info popup alike, as ShopItemPopup is a ShopButton too.
void Wire(ShopButton& button, const ButtonLook& look) {
    button.gemSprite = {"◆", kBerry, kWhite};
    button.coinSprite = {"$", kSun, kSunDark};
    button.rvSprite = {"▶", kSky, kWhite};
    button.moneyPrefix = look.moneyPrefix;
    button.notEnoughTemplate = look.notEnough;
    button.infoTemplate = look.info;
}

/// One item's button in `cell`: its picture, name, price, an info button and the purchased overlay.
ShopButton& BuildButton(GameObject& cell, const ButtonLook& look, float fps) {
    ui::Panel(cell, kNavyGlass, 18);
    ShopButton& button = cell.AddComponent<ShopButton>();
    Wire(button, look);
    // From the bottom of the 236 high cell the buy button takes 7 to 61, the name 67 to 97 and the
    // picture 98 to 230. The parts only just fit, so a change of one size or of kCellSize means
    // checking the others.
    BuildPicture(cell, button, fps, Vec2(132, 132), -6);
    GameObject& name = ui::Rect(cell.transform(), "Name", Place::At(Vec2(0.5f, 0), Vec2(0, 82), Vec2(150, 30)));
    button.itemNameText = &ui::Text(name, "", 22, kWhite);
    BuildBuyButton(cell, button);
    ui::ChunkyButton(cell.transform(), "InfoButton", Vec2(1, 1), Vec2(-20, -20), Vec2(34, 34), "i", ui::kBlueButton)
        .onClick.Subscribe([&button] { button.ShowInfo(); });
    BuildPurchasedOverlay(cell, button);
    return button;
}

float FpsFor(const ShopItem* item, const ButtonLook& look) {
    // The cast gives null for the other kinds, so chests and currency packs get the skin rate as
    // well.
    if (dynamic_cast<const EmoteShopItem*>(item)) return look.emoteFps;
    return look.skinFps;
}

GameObject& BuildNotEnoughPopup(Transform& canvas) {
    ui::Popup& popup = ui::Popup::Build(canvas, "NotEnoughPopup", Vec2(420, 320), "NOT ENOUGH");
    NotEnoughPopup& notEnough = popup.gameObject().AddComponent<NotEnoughPopup>();
    notEnough.root = &popup.gameObject();
    GameObject& message = ui::Rect(popup.body(), "Message", Place::At(Vec2(0.5f), Vec2(0, 10), Vec2(380, 90)));
    ui::Text(message, "You need more coins or gems.\nGet some in the shop!", 24, kWhite);
    ui::ChunkyButton(popup.body(), "OkButton", Vec2(0.5f, 0), Vec2(0, 56), Vec2(200, 70), "OK", ui::kGreenButton)
        .onClick.Subscribe([&notEnough] { notEnough.Hide(); });
    // The OK button and the popup's own closing both end in Hide.
    popup.onClosed.Subscribe([&notEnough] { notEnough.Hide(); });
    popup.Open();
    return popup.gameObject();
}

GameObject& BuildInfoPopup(Transform& canvas, const ButtonLook& look) {
    // No title here: the card shows the item's name, which is not known until the popup gets its
    // item.
    ui::Popup& popup = ui::Popup::Build(canvas, "InfoPopup", Vec2(440, 560), "");
    GameObject& card = ui::Fill(popup.body(), "Item");
    ShopItemPopup& info = card.AddComponent<ShopItemPopup>();
    info.initAtRuntime = true;
    // Hide must destroy the whole popup; without a root it would remove this card alone and leave
    // the frame around it.
    info.root = &popup.gameObject();
    Wire(info, look);
    // Built before the item is known, so the skin rate serves every kind here.
    BuildPicture(card, info, look.skinFps, Vec2(220, 220), -20);
    GameObject& name = ui::Rect(card.transform(), "Name", Place::At(Vec2(0.5f, 1), Vec2(0, -250), Vec2(400, 40), Vec2(0.5f, 1)));
    info.itemNameText = &ui::Text(name, "", 32, kSun);
    GameObject& desc = ui::Rect(card.transform(), "Description", Place::At(Vec2(0.5f, 1), Vec2(0, -300), Vec2(400, 110), Vec2(0.5f, 1)));
    info.descText = &ui::Text(desc, "", 24, kWhite);
    BuildBuyButton(card, info);
    BuildPurchasedOverlay(card, info);
    popup.onClosed.Subscribe([&info] { info.Hide(); });
    popup.Open();
    return popup.gameObject();
}

void BuildTopBar(Transform& top, ShopUI& shop) {
    ui::ChunkyButton(top, "BackButton", Vec2(0, 1), Vec2(70, -46), Vec2(116, 64), "BACK", ui::kRedButton)
        .onClick.Subscribe([&shop] { shop.Back(); });
    GameObject& title = ui::Rect(top, "Title", Place::At(Vec2(0, 1), Vec2(186, -46), Vec2(110, 60)));
    ui::Text(title, "SHOP", 36, kSun);
    // On a 540 wide canvas the counters, 288 wide with their right edge at 530, begin at 242. The
    // title is centred at 186 and 110 wide, so it ends at 241; neither has room to grow towards
    // the other.
    BuildCurrencyCounters(top, Vec2(-10, -22));
}

RotatingShop& BuildRotatingSection(Transform& top, const ShopContent& content,
                                   const std::vector<std::pair<std::string, ShopItem*>>& items, const ButtonLook& look) {
    // Covers 92 to 410 below the canvas top. The shelf heading is placed at 416 by a number of its
    // own, so a taller panel here means moving the shelf too.
    GameObject& section = ui::Rect(top, "DailyOffers", Place::At(Vec2(0.5f, 1), Vec2(0, -92), Vec2(520, 318), Vec2(0.5f, 1)));
    ui::Panel(section, kNavy, 24);
    GameObject& heading = ui::Rect(section.transform(), "Heading", Place::At(Vec2(0, 1), Vec2(18, -8), Vec2(220, 40), Vec2(0, 1)));
    ui::Text(heading, "DAILY OFFERS", 28, kSun).align = engine::TextAlign::Left;
    GameObject& timer = ui::Rect(section.transform(), "Timer", Place::At(Vec2(1, 1), Vec2(-18, -8), Vec2(260, 40), Vec2(1, 1)));
    engine::TextLabel& timerText = ui::Text(timer, "", 22, kWhite);
    timerText.align = engine::TextAlign::Right;

    GameObject& row = ui::Rect(section.transform(), "Row", Place::Span(Vec2(0), Vec2(1), Vec2(0, -22), Vec2(0, -44)));
    RotatingShop& rotating = row.AddComponent<RotatingShop>();
    rotating.id = content.rotatingId;
    rotating.rotateHours = content.rotateHours;
    rotating.startDatetime = content.startDatetime;
    rotating.timerText = &timerText;
    for (const auto& group : content.rotatingGroups) {
        RotatingShopGroup g;
        // A name listed in several groups resolves to the same component, so its bought flag and
        // view count are shared between them.
        for (const std::string& name : group) g.shopItems.push_back(Lookup(items, name));
        rotating.rotatingShopGroups.push_back(std::move(g));
    }
    rotating.buttonTemplate = [look](Transform& parent, int slot) -> ShopButton& {
        // Slots 0, 1 and 2 land at -170, 0 and 170; the 160 wide cells thus stand 10 apart, and
        // the row is centred for three slots.
        const float x = -170.0f + 170.0f * static_cast<float>(slot);
        GameObject& cell = ui::Rect(parent, "Offer" + std::to_string(slot), Place::At(Vec2(0.5f), Vec2(x, 0), kCellSize));
        ShopButton& button = BuildButton(cell, look, look.skinFps);
        // The slot has no item yet, unlike a shelf button: the group on offer decides what it
        // shows.
        button.initAtRuntime = true;
        return button;
    };
    return rotating;
}

void BuildShelf(Transform& top, const ShopContent& content, const std::vector<std::pair<std::string, ShopItem*>>& items,
                const ButtonLook& look) {
    GameObject& heading = ui::Rect(top, "ShelfHeading", Place::At(Vec2(0, 1), Vec2(24, -416), Vec2(300, 36), Vec2(0, 1)));
    ui::Text(heading, "ALWAYS IN STOCK", 26, kWhite).align = engine::TextAlign::Left;
    // On a 960 high canvas the grid is 960 - 476 = 484 high with its centre 228 below the middle,
    // so it runs from 466 to 950 below the top, under the heading that ends at 452.
    ui::ScrollView& grid = ui::ScrollView::BuildGrid(top, "Shelf", Place::Span(Vec2(0), Vec2(1), Vec2(0, -228), Vec2(-20, -476)),
                                                     kCellSize, 3, 10);
    for (const std::string& name : content.shelf) {
        ShopItem* item = Lookup(items, name);
        GameObject& cell = grid.AddItem("Shelf" + name);
        // The item is known at this point, so the preview rate can follow its kind.
        ShopButton& button = BuildButton(cell, look, FpsFor(item, look));
        button.shopItem = item;
    }
}
}  // namespace

void BuildCurrencyCounters(Transform& top, Vec2 topRight) {
    GemCountUI::Build(top, Place::At(Vec2(1, 1), topRight, Vec2(130, 48), Vec2(1, 1)));
    // The gem counter is 130 wide, so an offset of 138 leaves a gap of 8 between the two.
    CoinCountUI::Build(top, Place::At(Vec2(1, 1), topRight - Vec2(138, 0), Vec2(150, 48), Vec2(1, 1)));
}

void BuildShopScreen(engine::Scene& scene, const std::filesystem::path& assetsDir) {
    // Loaded before any object is made, so a bad file throws with the scene still untouched.
    const ShopContent content = ShopContent::Load(assetsDir);
    GameObject& sun = scene.CreateObject("Sun");
    sun.transform().SetEulerAngles(Vec3(35, 200, 0));
    sun.AddComponent<engine::Light>().intensity = 1.1f;
    // Must precede the sections below, whose lookups throw for an item that is not built yet.
    const auto items = BuildItems(scene, content);

    Transform& top = ui::Canvas(scene, "Shop").transform();
    ui::Panel(ui::Fill(top, "Background"), engine::Color::FromBytes(0x25, 0x4f, 0xa8), 0);
    ShopUI& shop = top.gameObject().AddComponent<ShopUI>();
    ButtonLook look;
    look.moneyPrefix = content.moneyPrefix;
    look.skinFps = content.skinPreviewFramesPerSecond;
    look.emoteFps = content.emotePreviewFramesPerSecond;
    look.notEnough = BuildNotEnoughPopup;
    // Copied before info is set, so the popup's own look has no info builder; the popup has no
    // info button that would need one.
    ButtonLook infoLook = look;
    look.info = [infoLook](Transform& canvas) -> GameObject& { return BuildInfoPopup(canvas, infoLook); };

    BuildTopBar(top, shop);
    BuildRotatingSection(top, content, items, look);
    BuildShelf(top, content, items, look);
    engine::Log::Info("shop: open");
}

}  // namespace swingshot
