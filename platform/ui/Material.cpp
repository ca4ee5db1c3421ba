/*
 * Stores shader parameters in one map per type, beside the list of declared names. Setters accept
 * undeclared names, and getters fall back to a default instead of failing. Since the maps are
 * independent, one name can hold a float, a colour and a texture at once.
 */
#include "platform/ui/Material.h"

#include <algorithm>

namespace velmora {

Material::Material(std::string shaderName, std::vector<std::string> declaredProperties)
    : shader(std::move(shaderName)), declared(std::move(declaredProperties)) {}

bool Material::HasProperty(const std::string& name) const {
    return std::find(declared.begin(), declared.end(), name) != declared.end() ||
           floats.contains(name) || colors.contains(name) || textures.contains(name);
}

void Material::SetFloat(const std::string& name, float value) {
    floats[name] = value;
}

// Looks up with find because operator[] would insert an entry, and HasProperty would then report a
// name that had only been read.
float Material::GetFloat(const std::string& name) const {
    auto it = floats.find(name);
    return it != floats.end() ? it->second : 0.0f;
}

void Material::SetColor(const std::string& name, Color value) {
    colors[name] = value;
}

Color Material::GetColor(const std::string& name) const {
    auto it = colors.find(name);
    return it != colors.end() ? it->second : Color::White();
}

// A null texture is stored too, so HasProperty stays true while GetTexture returns null.
void Material::SetTexture(const std::string& name, std::shared_ptr<Texture> texture) {
    textures[name] = std::move(texture);
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& name) const {
    auto it = textures.find(name);
    return it != textures.end() ? it->second : nullptr;
}

}  // namespace velmora
