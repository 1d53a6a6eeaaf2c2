/*
 * Switches one audio channel, music or sound, and shows its state. The state lives in GameAudio
 * and is read afresh each time, so the button holds no copy that could fall out of step.
 */
#include "UI/AudioToggleButton.h"

#include "Audio/GameAudio.h"
#include "UI/OrientationController.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace UI {

using Audio::GameAudio;

void AudioToggleButton::Awake() {
  Engine::GameObject& object = GetGameObject();
  group = object.GetComponent<Engine::CanvasGroup>();
  // Refresh fades the button through this group, so one is added when the object has none.
  if (!group) group = object.AddComponent<Engine::CanvasGroup>();
  image = object.GetComponent<Engine::Image>();
  if (auto* button = object.GetComponent<Engine::Button>()) button->OnClick.AddListener([this] { Toggle(); });
}

// The setting may have changed elsewhere while the button was disabled.
void AudioToggleButton::OnEnable() { Refresh(); }

bool AudioToggleButton::IsOn() const { return channel == Channel::Sound ? GameAudio::SoundOn() : GameAudio::MusicOn(); }

void AudioToggleButton::Toggle() {
  const bool on = !IsOn();
  if (channel == Channel::Sound) GameAudio::SetSoundOn(on);
  else GameAudio::SetMusicOn(on);
  // The logging hook is optional and may be unset.
  if (OrientationController::LogSettingChange)
    OrientationController::LogSettingChange(channel == Channel::Sound ? "sound" : "music", on ? "on" : "off");
  Refresh();
}

void AudioToggleButton::Refresh() {
  const bool on = IsOn();
  // Pictures need the image and both sprites. They show the state by themselves, so the icon and
  // slash are hidden and the alpha stays full even when off.
  if (image && onSprite && offSprite) {
    image->SpriteSource = on ? onSprite : offSprite;
    if (Engine::GameObject* icon = GetGameObject().FindChild("Icon")) icon->SetActive(false);
    if (offSlash) offSlash->SetActive(false);
    if (group) group->Alpha = 1.0f;
    return;
  }
  if (offSlash) offSlash->SetActive(!on);
  if (group) group->Alpha = on ? 1.0f : offAlpha;
}

}  // namespace UI
