// The services on the main thread: what logging an analytics event costs the caller with the
// desktop SDK's durable queue behind it (the writer thread takes the disk work), and what starting
// the services costs when none is configured (no remote source, no collector).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "Services/FirebaseService.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "platform/services/DesktopServiceSdk.h"

namespace {

using Services::FirebaseService;

std::filesystem::path BenchFolder() {
  const auto folder = std::filesystem::temp_directory_path() / "glimbio-services-bench";
  std::filesystem::remove_all(folder);
  return folder;
}

void StartServices(const std::filesystem::path& folder) {
  Platform::ServiceOptions options;
  options.DataFolder = folder;
  FirebaseService::ResetForTests();
  FirebaseService::InstallSdk(std::make_shared<Platform::DesktopServiceSdk>(options));
  const auto started = FirebaseService::InitializeAsync();
  while (!started.IsDone()) Engine::MainThreadQueue::Drain();
}

// One "match_end" event with seven parameters, as the flow controller sends it.
void LogEvent(benchmark::State& state) {
  Engine::Log::SetQuiet(true);
  const auto folder = BenchFolder();
  StartServices(folder);
  for (auto _ : state) {
    FirebaseService::LogMatchEnd(true, 1234, 3, 1, 62.5f, "bot_pro", "hunter");
  }
  FirebaseService::ResetForTests();  // writes the queue out, outside the timing
  std::filesystem::remove_all(folder);
}

// Plugging in the SDK, its start-up and a fetch without a remote source, then unplugging it.
void StartWithoutServices(benchmark::State& state) {
  Engine::Log::SetQuiet(true);
  const auto folder = BenchFolder();
  for (auto _ : state) {
    StartServices(folder);
    const auto fetched = FirebaseService::FetchRemoteConfigAsync();
    while (!fetched.IsDone()) Engine::MainThreadQueue::Drain();
    FirebaseService::ResetForTests();
  }
  std::filesystem::remove_all(folder);
}

}  // namespace

BENCHMARK(LogEvent)->Unit(benchmark::kMicrosecond)->Iterations(20000);
BENCHMARK(StartWithoutServices)->Unit(benchmark::kMillisecond)->Iterations(20);
