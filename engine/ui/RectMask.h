#pragma once

#include "engine/core/Component.h"

namespace Engine {

// Clips everything below its object to its rectangle (the axis-aligned box around it on the
// canvas), for drawing and for pointer rays alike: a viewport for lists and scrolling columns.
// Nested masks intersect.
class RectMask : public Component {};

}  // namespace Engine
