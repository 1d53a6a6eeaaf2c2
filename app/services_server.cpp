// glimbio-services: the development services server. Serves the remote values of a JSON file
// (re-read on every request, so an edited switch reaches the game's next launch), collects the
// game's analytics events, printing each as it arrives, and passes push messages posted to it on
// to the running games that ask for them.

#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/services/EventListing.h"
#include "platform/services/ServicesServer.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void OnStop(int) { stopRequested = 1; }

}  // namespace

int main(int argc, char** argv) {
  int port = 8085;
  std::string config = "remote.json";
  CLI::App app{"glimbio-services: remote values and an event collector for Glimb.IO, on 127.0.0.1."};
  app.add_option("--port", port, "Port to listen on")->check(CLI::Range(1, 65535));
  app.add_option("--config", config, "JSON file of remote values, {\"bot_count\": \"90\", ...}");
  CLI11_PARSE(app, argc, argv);

  const auto print = [](const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
  };
  Platform::ServicesServer server({.Port = port,
                                   .ConfigFile = config,
                                   .OnEvent = [print](const std::string& line) { print(Platform::EventListing::Describe(line)); },
                                   .OnPush = [print](const std::string& message) { print("push " + message); }});
  if (!server.Start()) {
    std::fprintf(stderr, "glimbio-services: cannot listen on 127.0.0.1:%d\n", port);
    return 1;
  }
  std::printf("Serving %s at %s, collecting events at %s and passing on push messages POSTed to %s (Ctrl+C stops)\n",
              config.c_str(), server.Address("/remote-config").c_str(), server.Address("/events").c_str(),
              server.Address("/push").c_str());
  std::fflush(stdout);
  std::signal(SIGINT, OnStop);
  std::signal(SIGTERM, OnStop);
  while (!stopRequested) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  server.Stop();
  return 0;
}
