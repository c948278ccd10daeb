// PLACEHOLDER: replaced by the mesh module.
#include "assets/obj_struct.h"
#include <istream>
namespace Wavorin {
ObjStruct::ObjStruct() = default;
ObjStruct::ObjStruct(const char* objPath) { loadObj(objPath); }
ObjStruct::ObjStruct(const ObjStruct&) = default;
ObjStruct& ObjStruct::operator=(const ObjStruct&) = default;
ObjStruct::~ObjStruct() = default;
bool ObjStruct::loadObj(const char*) { texturePath = "-"; return true; }
bool ObjStruct::loadObj(std::istream&) { texturePath = "-"; return true; }
}
