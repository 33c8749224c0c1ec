/*
 * Checks how weights become drops: KindFor splits a drawn number by the weights, RollDrop adds a
 * count and a card, and Drop turns the roll into an item made from a template. The share tests
 * roll thousands of times and compare frequencies with the expected probabilities, while the item
 * tests set weights that leave one outcome, so its kind is certain. Rolling runs on top of
 * ChestServices, which supplies the deck; KindFor needs only the dropper.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <ostream>
#include <stdexcept>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Scene.h"
#include "engine/ui/TextLabel.h"
#include "progression/Card.h"
#include "progression/ChestCard.h"
#include "progression/ChestCoin.h"
#include "progression/ChestDropper.h"
#include "progression/ChestFixture.h"
#include "support/TestEngine.h"

using swingshot::ChestDropper;
using Kind = swingshot::ChestDropper::Kind;
using testing_support::ChestServices;
using testing_support::TestEngine;

namespace {

ChestDropper& MakeDropper(TestEngine& t, float coin, float card, float skin) {
    auto& d = t.Create("Dropper").AddComponent<ChestDropper>();
    d.coinChance = coin;
    d.cardChance = card;
    d.skinChance = skin;
    return d;
}

struct ShareCase {
    std::string name;
    float coin, card, skin;
    // Expected probabilities, which are the weight over the sum of the three: 1, 1, 2 gives 0.25
    // for coins and for cards, and the other half rolls nothing.
    double coinShare, cardShare;
};

void PrintTo(const ShareCase& c, std::ostream* os) { *os << c.name; }

class ChestDropShares : public ::testing::TestWithParam<ShareCase> {};

}  // namespace

// Many seeded rolls: each share within 5 standard deviations of its weight, every count within
// its range and both ends of each range reached.
TEST_P(ChestDropShares, FollowTheWeightsWithCountsInRange) {
    const ShareCase& c = GetParam();
    constexpr int kRolls = 6000;
    TestEngine t(7);
    ChestServices services(t);
    ChestDropper& dropper = MakeDropper(t, c.coin, c.card, c.skin);
    std::map<Kind, int> kinds;
    std::map<int, int> cards;
    int minCoins = 1000, maxCoins = 0, minCopies = 1000, maxCopies = 0;
    for (int i = 0; i < kRolls; ++i) {
        const ChestDropper::Roll r = dropper.RollDrop();
        ++kinds[r.kind];
        if (r.kind == Kind::Coin) {
            minCoins = std::min(minCoins, r.count);
            maxCoins = std::max(maxCoins, r.count);
        } else if (r.kind == Kind::Card) {
            minCopies = std::min(minCopies, r.count);
            maxCopies = std::max(maxCopies, r.count);
            ++cards[r.cardIndex];
        } else {
            EXPECT_EQ(r.count, 0);
        }
    }
    // The standard deviation of a share over n rolls is sqrt(p(1-p)/n). For p = 0.5 that is about
    // 0.0065, so 2807 to 3193 hits out of 6000 pass. At p = 0 or 1 it is zero and a single stray
    // roll fails.
    auto near = [](int hits, double p) {
        const double sd = std::sqrt(p * (1 - p) / kRolls);
        return std::abs(hits / double(kRolls) - p) <= 5 * sd + 1e-9;
    };
    EXPECT_TRUE(near(kinds[Kind::Coin], c.coinShare)) << kinds[Kind::Coin] << " coin piles";
    EXPECT_TRUE(near(kinds[Kind::Card], c.cardShare)) << kinds[Kind::Card] << " card bundles";
    if (kinds[Kind::Coin] > 0) {
        EXPECT_EQ(minCoins, 50);
        EXPECT_EQ(maxCoins, 199);
    }
    if (kinds[Kind::Card] > 0) {
        EXPECT_EQ(minCopies, 1);
        EXPECT_EQ(maxCopies, 9);
        // Every card of the deck comes up about as often.
        const int n = static_cast<int>(services.deck->allCards().size());
        // A card that was never rolled has no entry in the map, so the loop below would not notice
        // it; the size check does. The fixture's locked card counts too.
        ASSERT_EQ(static_cast<int>(cards.size()), n);
        for (auto& [index, hits] : cards) {
            const double p = 1.0 / n;
            const double sd = std::sqrt(p * (1 - p) / kinds[Kind::Card]);
            EXPECT_LE(std::abs(hits / double(kinds[Kind::Card]) - p), 5 * sd) << "card " << index;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ChestDropShares,
                         ::testing::Values(ShareCase{"CoinsAndCardsEvenly", 1, 1, 0, 0.5, 0.5},
                                           ShareCase{"WeightsNeedNotSumToOne", 3, 1, 0, 0.75, 0.25},
                                           ShareCase{"SkinShareGivesNothing", 1, 1, 2, 0.25, 0.25},
                                           ShareCase{"OnlyCards", 0, 2, 0, 0, 1}),
                         [](const ::testing::TestParamInfo<ShareCase>& info) { return info.param.name; });

// Weights 1, 2, 1 cut the range 0 to 4 into coins below 1, cards from 1 up to but not including 3,
// and nothing from 3 on. A draw equal to the total still lands in the last part.
TEST(ChestDropper, TheWeightsSplitTheDrawAtTheirEdges) {
    TestEngine t;
    ChestDropper& d = MakeDropper(t, 1, 2, 1);
    EXPECT_EQ(d.KindFor(0), Kind::Coin);
    EXPECT_EQ(d.KindFor(0.999f), Kind::Coin);
    EXPECT_EQ(d.KindFor(1), Kind::Card);
    EXPECT_EQ(d.KindFor(2.999f), Kind::Card);
    EXPECT_EQ(d.KindFor(3), Kind::None);
    EXPECT_EQ(d.KindFor(4), Kind::None);
}

TEST(ChestDropper, BadWeightsAreRefusedNamingThem) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The sum of -1, 2, 0 is positive, so checking the total alone would miss the negative weight.
    // NaN is not less than zero, so a plain sign check would let it through.
    const float weights[][3] = {{0, 0, 0}, {-1, 2, 0}, {1, nan, 0}, {1, 1, std::numeric_limits<float>::infinity()}};
    for (const auto& w : weights) {
        TestEngine t;
        ChestServices services(t);
        ChestDropper& d = MakeDropper(t, w[0], w[1], w[2]);
        EXPECT_THROW(d.RollDrop(), std::logic_error) << w[0] << " " << w[1] << " " << w[2];
    }
}

TEST(ChestDropper, DropMakesTheRolledItemWithItsCountAndCard) {
    TestEngine t;
    ChestServices services(t);
    ChestDropper& d = MakeDropper(t, 1, 0, 0);
    // Builds a template whose factory makes an object with the item component that add attaches
    // and a label for its count. The name is captured as a pointer, which works because the
    // callers pass string literals.
    auto item = [](const char* name, auto add) {
        return engine::ObjectTemplate(name, [name, add](engine::Scene& scene) -> engine::GameObject& {
            engine::GameObject& o = scene.CreateObject(name);
            auto& it = add(o);
            it.countText = &o.AddComponent<engine::TextLabel>();
            return o;
        });
    };
    // The explicit reference return type matters: a deduced one would be a value, and the label
    // would be set on something other than the attached component.
    d.chestCoinTemplate = item("Coin", [](engine::GameObject& o) -> swingshot::ChestItem& { return o.AddComponent<swingshot::ChestCoin>(); });
    d.chestCardTemplate = item("Card", [](engine::GameObject& o) -> swingshot::ChestItem& { return o.AddComponent<swingshot::ChestCard>(); });

    auto* coin = dynamic_cast<swingshot::ChestCoin*>(d.Drop());
    ASSERT_NE(coin, nullptr);
    EXPECT_GE(coin->count(), 50);
    EXPECT_LT(coin->count(), 200);
    EXPECT_EQ(coin->countText->text, "x" + std::to_string(coin->count()));
    EXPECT_FALSE(coin->credited());

    d.coinChance = 0;
    d.cardChance = 1;
    auto* card = dynamic_cast<swingshot::ChestCard*>(d.Drop());
    ASSERT_NE(card, nullptr);
    ASSERT_NE(card->card(), nullptr);
    EXPECT_EQ(card->countText->text, "x" + std::to_string(card->count()));
    EXPECT_EQ(card->card()->cardCount(), 0) << "dropping credits nothing; landing does";

    d.cardChance = 0;
    d.skinChance = 1;
    // An empty roll is a normal result, reported as null rather than by an exception, so callers
    // must check for it.
    EXPECT_EQ(d.Drop(), nullptr);
}

TEST(ChestDropper, ATemplateThatMakesNoItemOrNoCardsFailsLoudly) {
    TestEngine t;
    ChestServices services(t);
    ChestDropper& d = MakeDropper(t, 1, 0, 0);
    EXPECT_THROW(d.Drop(), std::logic_error);  // no coin template
    // This template makes an object without a chest item on it, which must fail just as an unset
    // template does.
    d.chestCoinTemplate = engine::ObjectTemplate("Plain", [](engine::Scene& s) -> engine::GameObject& { return s.CreateObject("Plain"); });
    EXPECT_THROW(d.Drop(), std::logic_error);
    engine::Destroy(&services.deck->gameObject());
    t.Frame();
    // Only cards can come up now, so the roll has to reach for the deck that was just destroyed.
    d.coinChance = 0;
    d.cardChance = 1;
    EXPECT_THROW(d.RollDrop(), std::logic_error);
}
