// Start-up: light 0, the material colours and the loading sequence with its console lines.
#pragma once

struct Material {
    float specular[4];
    float ambient[4];
    float diffuse[4];
};

extern float lightPosition[4];
extern Material fishMaterial;
extern Material sceneryMaterial;

void loadResources();
void setUpLight();
