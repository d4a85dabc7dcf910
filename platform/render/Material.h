#pragma once
// Surface description: a shader name, named colour and float properties ("_BaseColor",
// "_EmissionColor", ...) and a main texture. Loaded as an asset from
//   {"type": "Material", "shader": "Unlit", "colors": {"_BaseColor": "#ff0000"},
//    "floats": {"_Smoothness": 0.5}, "texture": "textures/Brick"}
// Renderers share such assets, or own an instance copied from one (Renderer::GetMaterial).

#include <map>
#include <memory>
#include <string>

#include "platform/base/Math.h"
#include "platform/core/Asset.h"

namespace nw {

class Material final : public Asset {
public:
    // Name given by SetName, else the asset's file name.
    std::string GetName() const;
    void SetName(std::string name) { name_ = std::move(name); }
    // A copy of every property under the name "<name> (Instance)".
    std::unique_ptr<Material> CreateInstance() const;
    // Replaces every property with those of other (names stay).
    void CopyPropertiesFrom(const Material& other);

    // Sets a colour property, adding it when missing.
    void SetColor(const std::string& property, const Color& color);
    // Value of a colour property; transparent black (0, 0, 0, 0) when missing.
    Color GetColor(const std::string& property) const;
    // Sets a float property, adding it when missing.
    void SetFloat(const std::string& property, float value);
    // Value of a float property; 0 when missing.
    float GetFloat(const std::string& property) const;
    // True when a colour or float property of that name exists.
    bool HasProperty(const std::string& property) const;
    // Every property, by name.
    const std::map<std::string, Color>& GetColors() const { return colors_; }
    const std::map<std::string, float>& GetFloats() const { return floats_; }

    // Shader the back end draws with ("" for its default lit shader).
    const std::string& GetShader() const { return shader_; }
    void SetShader(std::string shader) { shader_ = std::move(shader); }
    // Resource path of the main texture ("" for none).
    const std::string& GetMainTexture() const { return mainTexture_; }
    void SetMainTexture(std::string path) { mainTexture_ = std::move(path); }

private:
    friend void RegisterRenderTypes();

    std::string name_;
    std::string shader_;
    std::string mainTexture_;
    std::map<std::string, Color> colors_;
    std::map<std::string, float> floats_;
};

}  // namespace nw
