// The material colours of the player fish and of the scenery and the light's place, set once by the
// loading sequence.
#pragma once

struct Material {
    float specular[4];
    float ambient[4];
    float diffuse[4];
};

// The light and the two materials: set once by the loading sequence, read by the frame and the
// scene pass.
struct Lighting {
    Material fishMaterial;
    Material sceneryMaterial;
    float lightPosition[4];  // light 0's place, given to GL again each frame
};
extern Lighting lighting;
