#pragma once
// One label type serves world and UI text; the UI module defines it. Two classes of the same name
// would break the type lookups that find components.
#include "engine/ui/TextLabel.h"
