// PLACEHOLDER: replaced by the mesh module.
#include "assets/obj_struct.h"
namespace Wavorin {
ObjStruct::ObjStruct(const char* objPath, FishSkin) { loadTextured(objPath, "models/fish.bmp"); }
bool ObjStruct::loadTextured(const char* objPath, const char* imagePath) { loadObj(objPath); texturePath = imagePath; return true; }
bool ObjStruct::draw(float) const { return true; }
bool ObjStruct::draw(float, int) const { return true; }
}
