#include "UI/MessageToast.h"

#include <gtest/gtest.h>

#include "HudFixture.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"

namespace {

using UI::MessageToast;

constexpr int FramesPerSecond = 60;
// One frame's worth of slack on opacities read at a frame boundary.
constexpr float Slack = 1.0f / FramesPerSecond / 0.25f + 1e-3f;

class MessageToastTest : public HudFixture {
 protected:
  MessageToastTest() {
    Frames(1);
    toast = MessageToast::Build(*panel);
    Engine::Time::SetTimeScale(0.0f);  // it runs on unscaled time, so a frozen game changes nothing
  }

  // Steps frames up to `seconds` after the toast was shown.
  void Until(float seconds) {
    const int target = static_cast<int>(seconds * FramesPerSecond + 0.5f);
    Frames(target - framesSinceShow);
    framesSinceShow = target;
  }
  void Show(const char* message) {
    toast->Show(message);
    framesSinceShow = 0;
  }
  float Alpha() const { return toast->group->Alpha; }
  bool Shown() const { return toast->GetGameObject().ActiveSelf(); }

  MessageToast* toast = nullptr;
  int framesSinceShow = 0;
};

TEST_F(MessageToastTest, FadesInStaysAndFadesOut) {
  EXPECT_FALSE(Shown());
  Show("Check Your Internet Connection");
  EXPECT_TRUE(Shown());
  EXPECT_EQ(toast->label->GetText(), "Check Your Internet Connection");
  EXPECT_EQ(Alpha(), 0.0f);

  struct Step {
    float At;  // seconds since shown
    float Alpha;
  } steps[] = {{0.125f, 0.5f}, {0.25f, 1.0f}, {1.5f, 1.0f}, {2.5f, 1.0f}, {2.625f, 0.5f}};
  for (const Step& s : steps) {
    Until(s.At);
    EXPECT_NEAR(Alpha(), s.Alpha, Slack) << "at " << s.At;
    EXPECT_TRUE(Shown());
  }
  Until(2.75f + 1.0f / FramesPerSecond);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(Alpha(), 0.0f);
}

TEST_F(MessageToastTest, ANewMessageReplacesTheOldAndStartsOver) {
  Show("Joystick Control");
  Until(2.0f);
  ASSERT_NEAR(Alpha(), 1.0f, Slack);
  Show("Check Your Internet Connection");
  EXPECT_EQ(toast->label->GetText(), "Check Your Internet Connection");
  EXPECT_EQ(Alpha(), 0.0f);
  EXPECT_FLOAT_EQ(toast->TimeLeft(), 2.75f);
  Until(0.125f);
  EXPECT_NEAR(Alpha(), 0.5f, Slack);
  // Where the first message would have been fading out, the second stays.
  Until(1.875f);
  EXPECT_TRUE(Shown());
  EXPECT_NEAR(Alpha(), 1.0f, Slack);
}

TEST_F(MessageToastTest, ThePillWidensForLongMessages) {
  const auto& rect = *toast->GetGameObject().GetComponent<Engine::RectTransform>();
  toast->Show("Hi");
  const float shortWidth = rect.SizeDelta.x;
  toast->Show("Game services are unavailable right now, please try again later");
  EXPECT_GT(rect.SizeDelta.x, shortWidth);
  EXPECT_GT(rect.SizeDelta.x, toast->label->PreferredWidth());
}

}  // namespace
