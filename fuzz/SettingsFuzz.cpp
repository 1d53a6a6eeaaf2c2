// libFuzzer target: every input is read as a settings file and served as a remote configuration
// value to each typed getter. Besides the sanitizers' checks, the results must keep their
// promises: kept settings survive a save and a reload unchanged, list getters keep the defaults'
// length, and a getter whose default is finite returns a finite value.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Services/FirebaseService.h"
#include "engine/core/Log.h"
#include "engine/core/SettingsFile.h"

namespace {

// A remote configuration store whose every key holds the current input.
class InputAsRemoteValue : public Services::RemoteValueSource {
 public:
  std::optional<std::string> ServerValue(std::string_view) override { return value; }
  std::string value;
};

void Require(bool promise) {
  if (!promise) std::abort();
}

void CheckSettings(std::string_view text) {
  const Engine::SettingsFile::Contents contents = Engine::SettingsFile::Parse(text);
  if (!contents.Refusal.empty()) {
    Require(contents.Entries.empty());
    return;
  }
  const Engine::SettingsFile::Contents reloaded = Engine::SettingsFile::Parse(Engine::SettingsFile::Format(contents.Entries));
  Require(reloaded.Refusal.empty() && reloaded.Skipped.empty());
  Require(reloaded.Entries == contents.Entries);
}

void CheckRemoteGetters(InputAsRemoteValue& source, std::string_view text) {
  using Services::FirebaseService;
  source.value.assign(text);
  (void)FirebaseService::GetInt("k", 7);
  Require(std::isfinite(FirebaseService::GetFloat("k", 0.5f)));
  (void)FirebaseService::GetBool("k", true);
  Require(FirebaseService::GetString("k", "") == text);
  for (std::size_t length : {0u, 1u, 3u, 9u}) {
    Require(FirebaseService::GetInts("k", std::vector<int>(length, -1)).size() == length);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const auto source = [] {
    Engine::Log::SetSink([](Engine::Log::Level, std::string_view) {});
    auto remote = std::make_shared<InputAsRemoteValue>();
    Services::FirebaseService::SetRemoteSource(remote);
    return remote;
  }();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckSettings(text);
  CheckRemoteGetters(*source, text);
  return 0;
}
