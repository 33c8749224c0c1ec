#pragma once
// One text label type serves UI and world-space labels alike; scene code keeps this include path.
#include "engine/ui/TextLabel.h"
