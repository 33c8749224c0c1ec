#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Gradient.h"
#include "engine/core/Math.h"
#include "kit/BotTuning.h"
#include "kit/ComboRule.h"
#include "kit/GolfClubAttributes.h"

namespace swingshot {

/// The match's tunable content, read from the JSON files under assets/: round cut-offs, the
/// countdowns, the club, golfer colours, the ball, surfaces, green templates and courses.
/// Load validates everything and throws std::runtime_error naming the file and the field.
struct MatchContent {
    struct CountdownData {
        int startCount = 0;
        float timeBetweenCount = 1;
        bool haptics = false;
    };
    struct BallData {
        float mass = 1, radius = 0.2f, drag = 0, angularDrag = 0, friction = 0.5f, bounciness = 0.3f;
        float stopSpeed = 0.5f, curveAmount = 2;
        std::vector<engine::Color> textColors;
    };
    struct StartingPadsData {
        engine::Vec3 firstPosition{0}, spacing{0};
        float moveInY = 100;
        engine::Color eliminatedColor;
    };
    struct PadData {
        engine::Vec3 size{2.4f, 0.4f, 2.4f}, teeOffset{0}, playerOffset{0};
    };
    struct SurfaceData {
        std::string name;
        float drag = 0, angularDrag = 0, friction = 0, bounciness = 0;
    };
    struct RingData {
        float radius = 0;
        int points = 0, priority = 0;
        engine::Color color;
        engine::Vec2 offset{0};
    };
    struct GreenData {
        std::string name;
        int holeInOnePoints = 0;
        engine::Vec2 pinOffset{0};
        std::vector<RingData> rings;
    };
    struct IslandData {
        engine::Vec2 center{0};
        float height = 0, plateau = 0, rough = 0, slope = 0;
    };
    struct SandData {
        engine::Vec2 center{0};
        float radius = 0;
    };
    struct SlotData {
        IslandData island;
        std::vector<SandData> sand;
        /// Indices into `greens`.
        std::vector<int> greens;
        /// The slot's world position: the island's centre on its plateau.
        engine::Vec3 Position() const { return {island.center.x, island.height, island.center.y}; }
    };
    struct TeeOffAreaData {
        int slot = 0;
        std::vector<engine::Vec3> pads;
    };
    struct RockData {
        engine::Vec3 position{0}, size{1}, axis{0};
        float magnitude = 0, speed = 0;
    };
    struct MovingObjectData {
        engine::Vec3 position{0}, size{1};
        float width = 0, speed = 0, startPercent = 0.5f;
        bool linear = false, moving = false;
    };
    struct TerrainData {
        engine::Vec3 position{0};
        engine::Vec2 size{0};
        int heightSamplesX = 0, heightSamplesZ = 0, weightTexelsX = 0, weightTexelsZ = 0;
        float baseHeight = 0;
        /// Indices into `surfaces`, one per terrain layer.
        std::vector<int> layers;
    };
    struct CourseData {
        std::string name;
        float waterLevel = 0;
        TerrainData terrain;
        std::vector<SlotData> slots;
        std::vector<TeeOffAreaData> teeOffAreas;
        std::vector<RockData> rocks;
        std::vector<MovingObjectData> movingObjects;
    };

    std::vector<int> roundPlayerCutoff;
    CountdownData countdown;
    CountdownData finalCountdown;
    GolfClubAttributes club;
    std::vector<engine::Color> golferColors;
    engine::Gradient pointsGradient;
    BallData ball;
    ComboRule combo;
    BotTuning bot;
    float gravity = -9.81f;
    StartingPadsData startingPads;
    PadData pad;
    int aimerLineSteps = 50;
    float aimerTimeScale = 1;
    std::vector<SurfaceData> surfaces;
    std::vector<GreenData> greens;
    std::vector<CourseData> courses;

    /// Reads match.json, bot.json, surfaces.json, greens.json and the courses listed in courses.json.
    static MatchContent Load(const std::filesystem::path& assetsDir);
    /// The content shipped with the game (the build's assets folder).
    static const MatchContent& Default();
};

}  // namespace swingshot
