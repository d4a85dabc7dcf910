/*
 * Checks how materials and meshes reach renderers, from JSON assets, from level data and through
 * setters called at run time. The fixture registers the render types, then writes two material
 * assets that the tests load through the engine's resources. The tests move from a material's own
 * properties, to shared against per-renderer materials, to world bounds that track the entity's
 * position and mesh. A bad slot index is checked through the captured log.
 */
#include <gtest/gtest.h>

#include "platform/core/Entity.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "tests/support/TestEngine.h"

namespace nw::test {
namespace {

const Color kRed{1, 0, 0, 1};
const Color kWhite{1, 1, 1, 1};

class MaterialTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Registration comes before any load, because the JSON below names its types by string.
        RegisterRenderTypes();
        engine.GetAssets().Write("resources/materials/Lamp.json", R"({"type": "Material",
            "shader": "Unlit", "colors": {"_BaseColor": "#ff0000", "_EmissionColor": [0, 0, 1]},
            "floats": {"_Smoothness": 0.25}, "texture": "textures/Lamp"})");
        engine.GetAssets().Write("resources/materials/Glass.json",
                                 R"({"type": "Material", "colors": {"_BaseColor": "#ffffff80"}})");
    }
    // Uses EXPECT because gtest's fatal checks need a function that returns void. A null therefore
    // still reaches the caller, after the loader's last error has been printed.
    Material* Load(const std::string& path) {
        auto* m = engine.Get().GetResources().Load<Material>(path);
        EXPECT_NE(m, nullptr) << engine.Get().GetResources().GetLastError();
        return m;
    }
    // Members are destroyed in reverse order, so the capture is in place before the engine is
    // built and outlives it.
    LogCapture log;
    TestEngine engine;
};

TEST_F(MaterialTest, PropertiesComeFromData) {
    Material* lamp = Load("materials/Lamp");
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->GetName(), "Lamp");
    EXPECT_EQ(lamp->GetShader(), "Unlit");
    EXPECT_EQ(lamp->GetMainTexture(), "textures/Lamp");
    // Both colour forms end with alpha 1 when none is given: "#ff0000" reads as {1, 0, 0, 1} and
    // [0, 0, 1] as {0, 0, 1, 1}.
    EXPECT_EQ(lamp->GetColor("_BaseColor"), kRed);
    EXPECT_EQ(lamp->GetColor("_EmissionColor"), (Color{0, 0, 1, 1}));
    EXPECT_FLOAT_EQ(lamp->GetFloat("_Smoothness"), 0.25f);
    EXPECT_TRUE(lamp->HasProperty("_Smoothness"));
    EXPECT_FALSE(lamp->HasProperty("_Metallic"));
    // An unset colour reads as zero in all four channels, alpha included, so HasProperty is the
    // way to tell it from a stored one. Setting it creates the property.
    EXPECT_EQ(lamp->GetColor("_Missing"), (Color{0, 0, 0, 0}));
    lamp->SetColor("_Missing", kWhite);
    EXPECT_TRUE(lamp->HasProperty("_Missing"));

    engine.GetAssets().Write("resources/materials/Bad.json",
                             R"({"type": "Material", "colors": {"_BaseColor": "red"}})");
    // One colour that cannot be parsed fails the whole load, and the error names both the field
    // and the property inside it.
    EXPECT_EQ(engine.Get().GetResources().Load("materials/Bad"), nullptr);
    const std::string& error = engine.Get().GetResources().GetLastError();
    EXPECT_NE(error.find("field \"colors\", property \"_BaseColor\""), std::string::npos) << error;
}

TEST_F(MaterialTest, GetMaterialGivesEachRendererItsOwnInstance) {
    Material* lamp = Load("materials/Lamp");
    Material* glass = Load("materials/Glass");
    auto* a = Entity::Create("A").AddComponent<MeshRenderer>();
    auto* b = Entity::Create("B").AddComponent<MeshRenderer>();
    a->SetSharedMaterials({glass, lamp});
    b->SetSharedMaterials({glass, lamp});

    // Slot 1 holds the shared lamp, so asking for the renderer's own material makes a copy with
    // the asset's properties and a marked name. A recolour through that copy stays local to one
    // renderer.
    Material* own = a->GetMaterial(1);
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, lamp);
    EXPECT_TRUE(a->IsInstance(own));
    EXPECT_EQ(own->GetName(), "Lamp (Instance)");
    EXPECT_EQ(own->GetColor("_BaseColor"), kRed);
    own->SetColor("_BaseColor", kWhite);
    EXPECT_EQ(lamp->GetColor("_BaseColor"), kRed);  // the asset is untouched
    EXPECT_EQ(b->GetSharedMaterials()[1], lamp);    // and so is the other renderer
    EXPECT_EQ(a->GetMaterial(1), own);              // made once
    EXPECT_EQ(a->GetSharedMaterials()[1], own);     // and now in the slot
    EXPECT_EQ(a->GetSharedMaterial(), glass);       // other slots stay shared

    // The plural form does the same for both slots at once. IsInstance is answered per renderer,
    // so the copy made for the first one does not count here.
    std::vector<Material*> all = b->GetMaterials();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_TRUE(b->IsInstance(all[0]) && b->IsInstance(all[1]));
    EXPECT_FALSE(b->IsInstance(own));

    // A material put in a slot is used as it is, like a swapped switch bulb.
    a->SetMaterial(1, glass);
    EXPECT_EQ(a->GetSharedMaterials()[1], glass);
    // Two slots mean that 0 and 1 are valid. Writing slot 2 does not grow the list, which the
    // later message for slot 5 confirms by still counting 2 slots.
    a->SetMaterial(2, glass);
    EXPECT_EQ(a->GetMaterial(5), nullptr);
    EXPECT_TRUE(log.Contains("MeshRenderer on \"A\": material slot 2 is outside its 2 slots"));
    EXPECT_TRUE(log.Contains("MeshRenderer on \"A\": material slot 5 is outside its 2 slots"));
}

TEST_F(MaterialTest, RenderersAndMeshesComeFromLevelData) {
    engine.GetAssets().Write("resources/meshes/Body.json",
                             R"({"type": "Mesh", "primitive": "Capsule"})");
    engine.LoadScene(R"({"entities": [
        {"name": "Lamp", "position": [10, 0, 0], "components": [
            {"type": "MeshFilter", "primitive": "Cube"},
            {"type": "MeshRenderer", "materials": [{"asset": "materials/Glass"},
                                                   {"asset": "materials/Lamp"}]}]},
        {"name": "Body", "components": [
            {"type": "SkinnedMeshRenderer", "sharedMesh": {"asset": "meshes/Body"},
             "materials": [{"asset": "materials/Lamp"}]}]}]})");
    Scene& scene = engine.Get().GetActiveScene();
    auto* lamp = scene.FindRoot("Lamp")->GetComponent<MeshRenderer>();
    ASSERT_NE(lamp, nullptr);
    ASSERT_EQ(lamp->GetMaterialCount(), 2);
    // Pointer equality shows that array order gives slot order, and that loading the same path
    // again returns the same object.
    EXPECT_EQ(lamp->GetSharedMaterials()[1], Load("materials/Lamp"));
    EXPECT_EQ(lamp->GetMesh(), Mesh::GetSharedPrimitive(PrimitiveMesh::Cube));
    EXPECT_EQ(lamp->GetBounds().center, Vector3(10, 0, 0));
    // The world box follows a move of the entity and a change of its mesh.
    lamp->GetTransform().SetPosition(Vector3(0, 4, 0));
    EXPECT_EQ(lamp->GetBounds().center, Vector3(0, 4, 0));
    Mesh wide;
    // Extents are half sizes: x runs from -5 to 5 and y and z from 0 to 1, which gives (5, 0.5,
    // 0.5).
    wide.SetVertices({{-5, 0, 0}, {5, 1, 0}, {0, 0, 1}});
    lamp->GetEntity().GetComponent<MeshFilter>()->SetSharedMesh(&wide);
    EXPECT_EQ(lamp->GetBounds().extents, Vector3(5, 0.5f, 0.5f));
    // The mesh is edited in place and the renderer is told nothing, yet its bounds must shrink
    // from 5 to 1 in x.
    wide.SetVertices({{-1, 0, 0}, {1, 1, 0}, {0, 0, 1}});
    EXPECT_EQ(lamp->GetBounds().extents, Vector3(1, 0.5f, 0.5f));
    lamp->GetEntity().GetComponent<MeshFilter>()->SetSharedMesh(
        Mesh::GetSharedPrimitive(PrimitiveMesh::Cube));

    auto* body = scene.FindRoot("Body")->GetComponent<SkinnedMeshRenderer>();
    ASSERT_NE(body, nullptr);
    // Kept so that the loaded mesh can be put back after the temporary skin is gone.
    Mesh* original = body->GetSharedMesh();
    ASSERT_NE(original, nullptr);
    EXPECT_EQ(original->GetName(), "Body");
    {
        // A skin swaps in a mesh it owns; once that mesh goes, the renderer shows none.
        std::unique_ptr<Mesh> skin = Mesh::CreatePrimitive(PrimitiveMesh::Sphere);
        body->SetSharedMesh(skin.get());
        EXPECT_EQ(body->GetMesh(), skin.get());
    }
    EXPECT_EQ(body->GetMesh(), nullptr);
    body->SetSharedMesh(original);
    EXPECT_EQ(body->GetMesh(), original);

    auto* filter = scene.FindRoot("Lamp")->GetComponent<MeshFilter>();
    Mesh cone;
    // Assigning a mesh directly also drops the primitive kind, so the filter goes from Cube to
    // None and does not name a shape it no longer shows.
    filter->SetSharedMesh(&cone);
    EXPECT_EQ(lamp->GetMesh(), &cone);
    EXPECT_EQ(filter->GetPrimitive(), PrimitiveMesh::None);
}

}  // namespace
}  // namespace nw::test
