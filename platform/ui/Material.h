#pragma once
// Shader parameters by name ("_Size", "_BlurAmount", "_MaskTex"). A material is shared by
// reference (std::shared_ptr): every image that uses it sees a change at once. There are no
// shaders here; the renderer reads the parameters by the same names.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/Texture.h"

namespace velmora {

class Material {
public:
    explicit Material(std::string shaderName, std::vector<std::string> declaredProperties = {});

    const std::string& shaderName() const { return shader; }

    // A property exists once it is declared (the shader's own list) or has been set.
    bool HasProperty(const std::string& name) const;

    void SetFloat(const std::string& name, float value);
    // 0 for a property that holds no float.
    float GetFloat(const std::string& name) const;
    void SetColor(const std::string& name, Color value);
    // White for a property that holds no colour.
    Color GetColor(const std::string& name) const;
    void SetTexture(const std::string& name, std::shared_ptr<Texture> texture);
    // Null for a property that holds no texture.
    std::shared_ptr<Texture> GetTexture(const std::string& name) const;

private:
    std::string shader;
    std::vector<std::string> declared;
    std::map<std::string, float> floats;
    std::map<std::string, Color> colors;
    std::map<std::string, std::shared_ptr<Texture>> textures;
};

}  // namespace velmora
