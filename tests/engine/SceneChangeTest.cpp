/*
 * Checks which objects survive when the runtime replaces its scene. Recorder components write
 * updates and destructions to a shared log, whose order shows what ran and what went. A
 * replacement is requested first and takes effect at the end of the next Frame, so the old scene
 * runs once more before its kept root objects move over.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace {

using Engine::GameObject;
using Engine::Scene;

// Writes "<object> update" each frame and "<object> destroyed" when it goes.
class Recorder : public Engine::Component {
 public:
  explicit Recorder(std::vector<std::string>& log) : log(&log) {}
  void Update() override { log->push_back(GetGameObject().Name() + " update"); }
  void OnDestroy() override { log->push_back(GetGameObject().Name() + " destroyed"); }

 private:
  // Not owned; must outlive the component, because OnDestroy still writes to it.
  std::vector<std::string>* log;
};

class SceneChangeTest : public testing::Test {
 protected:
  SceneChangeTest() { Engine::Time::Reset(); }

  GameObject* Object(Scene& scene, const char* name, GameObject* parent = nullptr) {
    GameObject* object = scene.CreateObject(name, parent);
    object->AddComponent<Recorder>(log);
    return object;
  }
  // Builds the next scene with one object of its own and replaces the running one after a frame.
  Scene& ChangeScene(const char* ownObject) {
    auto next = std::make_unique<Scene>();
    // Taken before the pointer is moved away; the runtime owns the scene afterwards.
    Scene& built = *next;
    Object(built, ownObject);
    runtime.ReplaceSceneAfterFrame(std::move(next));
    runtime.Frame();
    // Drops the entries of the old scene's last frame, so that tests see only what follows the
    // change.
    log.clear();
    return built;
  }

  // Declared before the runtime and so destroyed after it: recorders that go down with the runtime
  // still have a log to write to.
  std::vector<std::string> log;
  Engine::Runtime runtime{std::make_unique<Engine::HeadlessBackend>()};
};

TEST_F(SceneChangeTest, AKeptObjectWithItsChildrenRunsOnInTheNextSceneAheadOfItsOwnObjects) {
  Scene& loading = runtime.GetScene();
  GameObject* ads = Object(loading, "Ads");
  Object(loading, "Form", ads);
  Object(loading, "Bar");
  loading.KeepAcrossSceneChange(*ads);

  Scene& main = ChangeScene("Menu");
  EXPECT_EQ(&main, &runtime.GetScene());
  EXPECT_EQ(&main, &ads->GetScene());
  // The child is found both through its parent and by path in the new scene, so the hierarchy
  // moved as a whole.
  EXPECT_EQ(ads->FindChild("Form"), main.Find("Ads/Form"));
  EXPECT_EQ(&main, &main.Find("Ads/Form")->GetScene());
  runtime.Frame();
  EXPECT_EQ((std::vector<std::string>{"Ads update", "Form update", "Menu update"}), log);

  // It stays kept: the next change takes it along again.
  Scene& next = ChangeScene("Arena");
  runtime.Frame();
  EXPECT_EQ(&next, &ads->GetScene());
  EXPECT_EQ((std::vector<std::string>{"Ads update", "Form update", "Arena update"}), log);
}

TEST_F(SceneChangeTest, WhatIsNotKeptGoesWithItsScene) {
  Scene& loading = runtime.GetScene();
  GameObject* ads = Object(loading, "Ads");
  GameObject* child = Object(loading, "Child", ads);
  GameObject* gone = Object(loading, "Gone");
  loading.KeepAcrossSceneChange(*child);  // not a root: refused
  loading.KeepAcrossSceneChange(*gone);
  loading.Destroy(gone);  // destroyed before the change: it is not carried
  // Carries out the destruction of Gone before the log is cleared, so its entries don't show up
  // below.
  runtime.Frame();
  log.clear();

  auto next = std::make_unique<Scene>();
  Scene& main = *next;
  runtime.ReplaceSceneAfterFrame(std::move(next));
  runtime.Frame();
  EXPECT_EQ(nullptr, main.Find("Gone"));
  EXPECT_EQ(nullptr, main.Find("Ads"));
  // The old scene gets its last updates, then its objects are destroyed, parent before child.
  EXPECT_EQ((std::vector<std::string>{"Ads update", "Child update", "Ads destroyed", "Child destroyed"}), log);
}

}  // namespace
