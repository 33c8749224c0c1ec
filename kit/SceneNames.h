#pragma once

namespace swingshot::scenes {

// The app's scenes by their fixed names. Every screen that leads somewhere names its target
// through these, so a misspelt scene cannot compile.
inline constexpr const char* kGame = "GameScene";
inline constexpr const char* kTutorial = "TutorialScene";
inline constexpr const char* kMainMenu = "SampleMainMenuScene";
inline constexpr const char* kMatchmaking = "SampleMatchmakingScene";
inline constexpr const char* kPrivateRoom = "SamplePrivateRoomScene";
inline constexpr const char* kDeck = "DeckScene";
inline constexpr const char* kSkins = "SkinsScene";
inline constexpr const char* kChest = "ChestScene";
inline constexpr const char* kShop = "ShopScene";
/// The online kit's connection scene (the first connection to the room service).
inline constexpr const char* kConnection = "ConnectionScene";
/// The match result with the rematch offer.
inline constexpr const char* kGameOver = "GameOverScene";

}  // namespace swingshot::scenes
