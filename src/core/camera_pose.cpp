// The one camera, moved by mouse look and the swim keys.
#include "core/camera_pose.h"

Camera camera;
