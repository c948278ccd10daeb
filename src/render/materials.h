// The material colours of the player fish and of the scenery, set once by the loading sequence.
#pragma once

struct Material {
    float specular[4];
    float ambient[4];
    float diffuse[4];
};

extern Material fishMaterial;
extern Material sceneryMaterial;
