/*
 * Checks three visual components through what they leave behind: the values written to a material,
 * the text of the wind label, and whether an object is still active. The grass and tunnel tests
 * share a material with the component and read its properties back, so nothing has to be drawn.
 */
#include <gtest/gtest.h>

#include <memory>

#include "course/FieldInfo.h"
#include "course/GrassFieldManager.h"
#include "course/TunnelShader.h"
#include "course/WindArrow.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/scene/GameObject.h"
#include "support/TestEngine.h"

using namespace swingshot;

namespace {

TEST(GrassFields, SpheresComeFirstAndOnlyAHundredReachTheGrass) {
    testing_support::TestEngine t;
    auto material = std::make_shared<engine::Material>(engine::ShaderKind::Grass);
    // Ninety boxes are made before the eleven spheres, so spheres can lead the list only if the
    // manager puts them there. Together they make 101, one over the limit.
    for (int i = 0; i < 90; ++i) t.Create("Box").AddComponent<FieldInfo>().distanceField = FieldInfo::DistanceFieldType::Box;
    for (int i = 0; i < 11; ++i) {
        engine::GameObject& o = t.Create("Sphere" + std::to_string(i));
        o.transform().SetPosition(engine::Vec3(static_cast<float>(i), 0, 0));
        o.AddComponent<FieldInfo>();
    }
    engine::GameObject& other = t.Create("OtherLayer");
    other.layer = 3;
    other.AddComponent<FieldInfo>();
    auto& manager = t.Create("Grass").AddComponent<GrassFieldManager>();
    // Bit 0 admits layer 0, so the object on layer 3 is left out and the list holds 101 entries,
    // not 102.
    manager.fieldLayers = 1u << 0;
    manager.materialsToSync = {material};
    t.Frame();
    EXPECT_EQ(manager.fieldInfoList.size(), 101u);
    EXPECT_EQ(manager.fieldCount, 100);
    EXPECT_EQ(manager.sphereFieldCount, 11);
    // The last sphere found is the first field.
    EXPECT_EQ(manager.fieldInfoList.front()->gameObject().name, "Sphere10");
    EXPECT_EQ(material->GetInt("_DisplacementCount"), 100);
    EXPECT_EQ(material->GetInt("_DisplacementSphereCount"), 11);
    const auto* matrices = material->GetMatrixArray("_DisplacementTransformations");
    ASSERT_TRUE(matrices);
    ASSERT_EQ(matrices->size(), 100u);
    // Column 3 of the matrix holds the translation. Its x is 10 because Sphere10 was placed at x =
    // 10.
    EXPECT_FLOAT_EQ((*matrices)[0][3][0], 10.0f);
}

TEST(WindArrow, RoundsHalvesToEven) {
    // Rounding halves up would give 3 here, while 3.5 gives 4 under either rule, so this is the
    // case that tells them apart.
    EXPECT_EQ(WindArrow::WindText(2.5f), "2mph");
    EXPECT_EQ(WindArrow::WindText(3.5f), "4mph");
    EXPECT_EQ(WindArrow::WindText(0.0f), "0mph");
}

TEST(TunnelShader, ASecondShowRestartsTheFadeAndEachHideStillRuns) {
    testing_support::TestEngine t;
    engine::GameObject& o = t.Create("Tunnel");
    auto material = std::make_shared<engine::Material>(engine::ShaderKind::Tunnel);
    o.AddComponent<engine::MeshRenderer>(engine::Meshes::Tunnel(1, 4), material);
    auto& tunnel = o.AddComponent<TunnelShader>();
    tunnel.ShowHide();
    t.Seconds(0.5f);
    EXPECT_FLOAT_EQ(material->GetFloat("_Transparency"), 1.0f);
    tunnel.ShowHide();
    t.Frame();
    // The value was 1 just before the second call, so a low one a single frame later shows that
    // the fade began again.
    EXPECT_LT(material->GetFloat("_Transparency"), 0.2f);
    t.Seconds(1.5f);  // the first Hide has run and faded out
    EXPECT_FALSE(o.activeSelf());
}

}  // namespace
