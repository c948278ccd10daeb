// PLACEHOLDER: replaced by the world module.
#include "app/camera.h"
void updateMouseLook() {}
