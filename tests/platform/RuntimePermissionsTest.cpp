/*
 * Pins down when a permission request reaches the user, what the permissions file remembers, and
 * what a later instance reads back from it. A presenter callback takes the place of the dialog and
 * holds on to the answer function, so a test decides when the user replies. The temporary folder
 * is new for each test, so no answer carries over.
 */
#include "platform/device/RuntimePermissions.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/TempFolder.h"

namespace {

using Platform::DeviceProfile;
using Platform::RuntimePermissions;
constexpr const char* Notify = RuntimePermissions::PostNotifications;

TEST(RuntimePermissionsTest, NotificationsNeedAskingOnlyFromLevel33) {
  TempFolder folder;
  // Where nothing would be asked the permission counts as granted, so one flag gives both
  // expectations: level 32 gives false and true, level 33 true and false.
  for (const auto& [profile, asks] : std::vector<std::pair<DeviceProfile, bool>>{
           {{true, 32}, false}, {{true, 33}, true}, {{true, 34}, true}, {{false, 0}, false}}) {
    RuntimePermissions permissions(folder / "permissions.json", profile);
    EXPECT_EQ(permissions.WouldAsk(Notify), asks) << profile.Describe();
    EXPECT_EQ(permissions.IsGranted(Notify), !asks) << profile.Describe();
  }
}

TEST(RuntimePermissionsTest, AnAnswerIsRememberedAcrossLaunchesAndNeverAskedAgain) {
  TempFolder folder;
  int shown = 0;
  RuntimePermissions::Answer answerDialog;
  {
    RuntimePermissions permissions(folder / "permissions.json", DeviceProfile{});
    permissions.presenter = [&](const std::string&, RuntimePermissions::Answer answer) {
      ++shown;
      answerDialog = std::move(answer);
    };
    std::vector<bool> answers;
    permissions.Request(Notify, [&](bool granted) { answers.push_back(granted); });
    ASSERT_EQ(shown, 1);
    EXPECT_TRUE(answers.empty());  // waits for the user
    answerDialog(false);
    EXPECT_EQ(answers, std::vector<bool>{false});
    // The stored refusal answers inside the call, so the presenter count stays at 1 and a second
    // false is appended.
    permissions.Request(Notify, [&](bool granted) { answers.push_back(granted); });
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(answers, (std::vector<bool>{false, false}));
  }
  RuntimePermissions relaunched(folder / "permissions.json", DeviceProfile{});
  relaunched.presenter = [&](const std::string&, RuntimePermissions::Answer) { ++shown; };
  EXPECT_FALSE(relaunched.WouldAsk(Notify));
  EXPECT_FALSE(relaunched.IsGranted(Notify));
  EXPECT_EQ(shown, 1);
}

TEST(RuntimePermissionsTest, WithoutADialogTheRequestIsDeniedButNotRemembered) {
  TempFolder folder;
  RuntimePermissions permissions(folder / "permissions.json", DeviceProfile{});
  bool answered = false;
  bool granted = true;
  permissions.Request(Notify, [&](bool g) {
    answered = true;
    granted = g;
  });
  EXPECT_TRUE(answered);
  EXPECT_FALSE(granted);
  EXPECT_TRUE(permissions.WouldAsk(Notify));
}

TEST(RuntimePermissionsTest, ACorruptFileIsKeptAsideAndEverythingIsUnanswered) {
  TempFolder folder;
  // The text breaks off after a comma and cannot be parsed, so the 1 in it must not pass for an
  // answer.
  folder.Write("permissions.json", "{\"android.permission.POST_NOTIFICATIONS\": 1,");
  RuntimePermissions permissions(folder / "permissions.json", DeviceProfile{});
  EXPECT_TRUE(permissions.WouldAsk(Notify));
  EXPECT_EQ(folder.Count("permissions.json.corrupt-"), 1);
}

}  // namespace
