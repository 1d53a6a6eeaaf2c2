/*
 * Flips the switch, stores the choice and then pushes the matching text and filter through
 * whichever callbacks are bound; starting pushes the current state without storing it.
 */
#include "Utilities/RenderQuality.h"
#include "Settings/PlayerPrefsKeys.h"

#include "engine/core/PlayerPrefs.h"

namespace Utilities {

void RenderQuality::Start() { Apply(); }

void RenderQuality::ToggleQuality() {
  highQuality = !highQuality;
  Engine::PlayerPrefs::SetInt(Settings::PlayerPrefsKeys::HighQuality.Name, highQuality ? 1 : 0);
  Engine::PlayerPrefs::Save();
  Apply();
}

void RenderQuality::Apply() {
  if (label) label(highQuality ? "HD" : "SD");
  if (targetMaterial) targetMaterial(highQuality ? highQualityShader : standardShader);
}

}  // namespace Utilities
