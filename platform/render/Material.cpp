#include "platform/render/Material.h"

namespace nw {

std::string Material::GetName() const {
    if (!name_.empty()) return name_;
    const std::string& path = GetPath();
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::unique_ptr<Material> Material::CreateInstance() const {
    auto copy = std::make_unique<Material>();
    copy->SetTypeInfo(GetTypeInfo());
    copy->CopyPropertiesFrom(*this);
    copy->SetName(GetName() + " (Instance)");
    return copy;
}

void Material::CopyPropertiesFrom(const Material& other) {
    shader_ = other.shader_;
    mainTexture_ = other.mainTexture_;
    colors_ = other.colors_;
    floats_ = other.floats_;
}

void Material::SetColor(const std::string& property, const Color& color) {
    colors_[property] = color;
}

Color Material::GetColor(const std::string& property) const {
    auto it = colors_.find(property);
    return it == colors_.end() ? Color{0, 0, 0, 0} : it->second;
}

void Material::SetFloat(const std::string& property, float value) {
    floats_[property] = value;
}

float Material::GetFloat(const std::string& property) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? 0.0f : it->second;
}

bool Material::HasProperty(const std::string& property) const {
    return colors_.count(property) != 0 || floats_.count(property) != 0;
}

}  // namespace nw
