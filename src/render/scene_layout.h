// The fixed scenery placements of the sea floor and the pyramid's bounding sphere, as plain data.
#pragma once

enum class SceneryMesh { cage, stone, picframe, can, vulcan, grass };

struct SceneryPlacement {
    SceneryMesh mesh;
    float x, y, z;           // translation in world units, also the centre of the cull sphere
    float angle;             // degrees about +y; 0 draws unrotated
    float scale;
    int texture;             // index into sceneTextures
    float cullRadius;
    bool onlyWithPictureFrame;  // left out of the mirrored scene
};

constexpr int sceneryPlacementCount = 15;
extern const SceneryPlacement sceneryPlacements[sceneryPlacementCount];

struct CullSphere {
    float x, y, z, radius;
};
extern const CullSphere pyramidCullSphere;
