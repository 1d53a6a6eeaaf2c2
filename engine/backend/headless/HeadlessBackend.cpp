/*
 * Sets the screen once when made, then returns `FrameSeconds` each frame without reading a clock.
 */
#include "engine/backend/headless/HeadlessBackend.h"

#include "engine/render/Screen.h"

namespace Engine {

HeadlessBackend::HeadlessBackend() : HeadlessBackend(Options{}) {}

HeadlessBackend::HeadlessBackend(Options options) : FrameSeconds(options.FrameSeconds) {
  Screen::Set(options.Width, options.Height, options.Dpi, options.SafeArea);
}

double HeadlessBackend::BeginFrame() {
  if (Script) Script(frame);
  // Counted after the script, so its first call gets 0.
  ++frame;
  return FrameSeconds;
}

}  // namespace Engine
