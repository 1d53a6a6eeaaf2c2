/*
 * Types, pastes and presses keys into an input field and checks its text, its focus and the
 * reports made when an edit ends. A tap goes through the event system to give the field focus,
 * after which the field's own update applies queued text and keys. The fixture collects each ended
 * edit in a list, so tests can check both the text reported and how often it was reported.
 */
#include "engine/ui/InputField.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Engine {
namespace {

class InputFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::Set(800, 600, 96.0f);
    Input::Reset();
    GameObject* canvas = scene.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    events = scene.CreateObject("EventSystem")->AddComponent<EventSystem>();
    GameObject* o = scene.CreateObject("PlayerNameField", canvas);
    o->AddComponent<Image>();
    o->GetComponent<RectTransform>()->SizeDelta = {200, 40};
    field = o->AddComponent<InputField>();
    field->TextComponent = scene.CreateObject("Text", o)->AddComponent<Text>();
    field->Placeholder = scene.CreateObject("Placeholder", o)->AddComponent<Text>();
    field->OnEndEdit.AddListener([this](const std::string& text) { ended.push_back(text); });
    // Called by hand, as nothing here runs the scene's life cycle, and only after the text and
    // placeholder are assigned.
    field->Start();
  }
  void TearDown() override { Input::Reset(); }

  // One frame: the event system, then the field, then the input of the frame retires.
  void Frame() {
    events->Update();
    field->Update();
    Input::EndFrame();
  }
  void Tap(Vector2 at) {
    Input::PointerDown(0, at);
    Frame();
    Input::PointerUp(0, at);
    Frame();
  }

  Scene scene;
  EventSystem* events = nullptr;
  InputField* field = nullptr;
  std::vector<std::string> ended;
};

TEST_F(InputFieldTest, EditsOnlyWhileFocused) {
  // Typed without focus, this is dropped for good: it does not turn up once the field is focused
  // below.
  Input::TypeText("ignored");
  Frame();
  EXPECT_EQ(field->GetText(), "");
  EXPECT_TRUE(field->Placeholder->Enabled());

  Tap({400, 300});
  EXPECT_TRUE(field->IsFocused());
  EXPECT_TRUE(Input::TextInputWanted());
  // Text and keys of one frame apply in the order they came. "Zoë" loses its last character,
  // though that is two bytes, and "e 🐍" is added to "Zo".
  Input::TypeText("Zoë");
  Input::PressKey(Key::Backspace);
  Input::TypeText("e 🐍");
  Frame();
  EXPECT_EQ(field->GetText(), "Zoe 🐍");
  EXPECT_EQ(field->TextComponent->GetText(), "Zoe 🐍");
  EXPECT_FALSE(field->Placeholder->Enabled());

  Input::PressKey(Key::Backspace);  // the four bytes of the snake go at once
  Frame();
  EXPECT_EQ(field->GetText(), "Zoe ");

  Input::PressKey(Key::Enter);
  // Enter ends the edit at once, so text that follows in the same frame is discarded and the
  // report holds "Zoe ".
  Input::TypeText("after enter");
  Frame();
  EXPECT_FALSE(field->IsFocused());
  EXPECT_FALSE(Input::TextInputWanted());
  EXPECT_EQ(ended, (std::vector<std::string>{"Zoe "}));
  EXPECT_EQ(field->GetText(), "Zoe ");
}

TEST_F(InputFieldTest, PasteKeepsToTheLimitAndDropsLineBreaks) {
  field->CharacterLimit = 5;
  Tap({400, 300});
  Input::Paste("ab\ncdéfgh");
  Frame();
  // The limit counts characters, not bytes: without the line break the paste is "abcdéfgh", and
  // the first five characters take six bytes.
  EXPECT_EQ(field->GetText(), "abcdé");
  Input::TypeText("x");
  Frame();
  EXPECT_EQ(field->GetText(), "abcdé");
  // The backspace makes room within the same frame, so the x that was refused before now fits.
  Input::PressKey(Key::Backspace);
  Input::TypeText("x");
  Frame();
  EXPECT_EQ(field->GetText(), "abcdx");
}

TEST_F(InputFieldTest, PressingElsewhereEndsTheEdit) {
  Tap({400, 300});
  Input::TypeText("Ann");
  Frame();
  // The field covers pixels 300 to 500 by 280 to 320, so this press hits nothing and takes the
  // focus away.
  Tap({20, 20});
  EXPECT_FALSE(field->IsFocused());
  EXPECT_EQ(ended, (std::vector<std::string>{"Ann"}));
  // Backspace on an empty field does nothing.
  field->SetText("");
  Tap({400, 300});
  Input::PressKey(Key::Backspace);
  Frame();
  EXPECT_EQ(field->GetText(), "");
}

}  // namespace
}  // namespace Engine
