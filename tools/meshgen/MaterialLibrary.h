#pragma once

#include <string>
#include <vector>

// The few materials every generated mesh uses. Colour lives in the vertices; the materials only
// say how it is lit, so they work with the fixed-function pipeline and need no textures.
class MaterialLibrary {
public:
    struct Material {
        std::string name;
        std::string purpose;
        bool lit;
        float emissive[3];
    };

    static const std::vector<Material>& materials();
    static std::string script();
};
