/*
 * Takes a simulated consent SDK through its whole course: update the information, show the form if
 * one is needed, submit the choices, then ask whether adverts may be requested. State lives in a
 * settings store, so opening a second store on the same file plays the part of a restart. Steps
 * report through a callback whose optional string is empty on success and holds a message on
 * failure.
 */
#include "platform/consent/SimulatedConsentSdk.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <unistd.h>

#include "engine/core/SettingsStore.h"

namespace {

using Platform::SimulatedConsentSdk;
using Status = Platform::ConsentSdk::Status;

SimulatedConsentSdk::Config Quick(bool required = true) {
  SimulatedConsentSdk::Config config;
  config.regionRequiresConsent = required;
  config.latencySeconds = 0.005;
  return config;
}

// Runs one step and blocks until it reports. A value in the result is an error, so EXPECT_FALSE
// around it means the step succeeded. The callback refers to the local promise, which get() keeps
// alive even after the deadline is missed.
std::optional<std::string> Await(const std::function<void(Platform::ConsentSdk::Done)>& step) {
  std::promise<std::optional<std::string>> answer;
  step([&](std::optional<std::string> error) { answer.set_value(std::move(error)); });
  auto future = answer.get_future();
  EXPECT_EQ(future.wait_for(std::chrono::seconds(2)), std::future_status::ready);
  return future.get();
}

// Gives each test an empty folder, created before and removed after it. The folder is declared
// ahead of the file because members are initialised in that order and the file's path is built
// from it.
class SimulatedConsentSdkTest : public ::testing::Test {
 protected:
  SimulatedConsentSdkTest() { std::filesystem::create_directories(folder); }
  ~SimulatedConsentSdkTest() override { std::filesystem::remove_all(folder); }
  // The process id keeps test processes running side by side out of each other's folder.
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("glimb-consent-sdk-" + std::to_string(::getpid()));
  const std::filesystem::path file = folder / "platform_prefs.json";
};

TEST_F(SimulatedConsentSdkTest, TheFormsAnswerIsStoredAndSurvivesARestart) {
  {
    SimulatedConsentSdk sdk(std::make_shared<Engine::SettingsStore>(file), Quick());
    EXPECT_EQ(sdk.GetStatus(), Status::Unknown);
    EXPECT_FALSE(sdk.CanRequestAds());
    EXPECT_FALSE(Await([&](auto done) { sdk.RequestInfoUpdate(done); }));
    EXPECT_EQ(sdk.GetStatus(), Status::Required);
    // Await would never return here: the form is answered by SubmitForm further down on this same
    // thread, so the promise has to be read after that.
    std::promise<std::optional<std::string>> dismissed;
    sdk.LoadAndShowFormIfRequired([&](std::optional<std::string> error) { dismissed.set_value(error); });
    ASSERT_TRUE(sdk.FormShowing());
    sdk.SubmitForm({true, false, true, true});
    EXPECT_FALSE(dismissed.get_future().get());
    EXPECT_EQ(sdk.GetStatus(), Status::Obtained);
    EXPECT_TRUE(sdk.CanRequestAds());
  }
  const auto reopened = std::make_shared<Engine::SettingsStore>(file);
  // Three accepted choices out of four give three ones, at places 1, 4 and 7 of ten digits. The
  // reopened SDK must report the same four choices.
  EXPECT_EQ(reopened->GetString(SimulatedConsentSdk::KeyPurposeConsents), "1001001000");
  SimulatedConsentSdk sdk(reopened, Quick());
  EXPECT_EQ(sdk.GetStatus(), Status::Obtained);
  EXPECT_TRUE(sdk.CanRequestAds());
  EXPECT_FALSE(Await([&](auto done) { sdk.LoadAndShowFormIfRequired(done); }));
  EXPECT_FALSE(sdk.FormShowing());
  EXPECT_EQ(sdk.StoredChoices(), (std::array<bool, 4>{true, false, true, true}));

  // The privacy options reopen the form; rejecting everything still counts as an answer.
  std::promise<std::optional<std::string>> changed;
  sdk.ShowPrivacyOptionsForm([&](std::optional<std::string> error) { changed.set_value(error); });
  ASSERT_TRUE(sdk.FormShowing());
  sdk.SubmitForm({false, false, false, false});
  EXPECT_FALSE(changed.get_future().get());
  EXPECT_EQ(reopened->GetString(SimulatedConsentSdk::KeyPurposeConsents), "0000000000");
  EXPECT_TRUE(sdk.CanRequestAds());
}

TEST_F(SimulatedConsentSdkTest, RegionsWithoutAConsentLawNeedNoForm) {
  SimulatedConsentSdk sdk(std::make_shared<Engine::SettingsStore>(), Quick(false));
  EXPECT_FALSE(Await([&](auto done) { sdk.RequestInfoUpdate(done); }));
  EXPECT_EQ(sdk.GetStatus(), Status::NotRequired);
  EXPECT_TRUE(sdk.CanRequestAds());
  EXPECT_FALSE(Await([&](auto done) { sdk.LoadAndShowFormIfRequired(done); }));
  EXPECT_FALSE(sdk.FormShowing());
  // Unlike the steps above, this one must report an error: where consent is not required there is
  // no form to reopen.
  EXPECT_TRUE(Await([&](auto done) { sdk.ShowPrivacyOptionsForm(done); }));
}

TEST_F(SimulatedConsentSdkTest, FailedUpdatesAndUnreadableFilesLeaveConsentUndetermined) {
  SimulatedConsentSdk::Config offline = Quick();
  offline.failUpdates = true;
  SimulatedConsentSdk sdk(std::make_shared<Engine::SettingsStore>(), offline);
  EXPECT_TRUE(Await([&](auto done) { sdk.RequestInfoUpdate(done); }));
  EXPECT_EQ(sdk.GetStatus(), Status::Unknown);

  // The text stops inside a string, so the status ahead of it must not be used either. The
  // temporary stream closes at the end of the statement, which puts the text on disk before the
  // store opens the file.
  std::ofstream(file) << "{\"consent_status\": 3, \"IABTCF_PurposeConsents\": \"11";
  SimulatedConsentSdk corrupt(std::make_shared<Engine::SettingsStore>(file), Quick());
  EXPECT_EQ(corrupt.GetStatus(), Status::Unknown);
  EXPECT_FALSE(corrupt.CanRequestAds());
  // A status without a complete purpose string is not trusted either.
  const auto partial = std::make_shared<Engine::SettingsStore>();
  partial->SetInt(SimulatedConsentSdk::KeyStatus, 3);
  partial->SetString(SimulatedConsentSdk::KeyPurposeConsents, "1");
  EXPECT_EQ(SimulatedConsentSdk(partial, Quick()).GetStatus(), Status::Unknown);
}

TEST(SimulatedConsentSdkConfigTest, Flags) {
  SimulatedConsentSdk::Config config;
  EXPECT_TRUE(config.ApplyFlag("required=0,latency=1.5,fail=1"));
  EXPECT_FALSE(config.regionRequiresConsent);
  EXPECT_DOUBLE_EQ(config.latencySeconds, 1.5);
  EXPECT_TRUE(config.failUpdates);
  // A key without a value and an unknown key are both refused, and the setting made earlier stays.
  EXPECT_FALSE(config.ApplyFlag("required"));
  EXPECT_FALSE(config.ApplyFlag("region=1"));
  EXPECT_FALSE(config.regionRequiresConsent);
}

}  // namespace
