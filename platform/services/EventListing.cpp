/*
 * Turns the event queue's stored JSON lines into text for a person and prints the queue file, then
 * the sent file. Each file is read whole, split at newlines and passed line by line through
 * Describe, which parses a line and words it by its type. A bad line is shown as unreadable and
 * does not stop the listing.
 */
#include "platform/services/EventListing.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/core/DurableFile.h"
#include "platform/services/EventQueue.h"

namespace Platform {
namespace {

using Json = nlohmann::ordered_json;

// Strings lose their JSON quotes; other values keep their JSON form, such as 3 or true.
std::string Plain(const Json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

// Reads at most 64 MiB. A missing file prints "none", an unreadable one its error in brackets;
// empty lines are neither printed nor counted.
int PrintFile(const char* title, const std::filesystem::path& file) {
  std::string error;
  const std::string text = Engine::DurableFile::Read(file, 64 << 20, error).value_or("");
  int count = 0;
  std::printf("%s (%s):\n", title, file.c_str());
  for (std::size_t begin = 0; begin < text.size();) {
    std::size_t end = text.find('\n', begin);
    if (end == std::string::npos) end = text.size();
    if (end > begin) {
      std::printf("  %s\n", EventListing::Describe(std::string_view(text).substr(begin, end - begin)).c_str());
      ++count;
    }
    begin = end + 1;
  }
  if (!error.empty()) std::printf("  (%s)\n", error.c_str());
  if (count == 0 && error.empty()) std::printf("  none\n");
  return count;
}

}  // namespace

std::string EventListing::Describe(std::string_view jsonLine) {
  const Json line = Json::parse(jsonLine, nullptr, false);
  // Cut to 200 bytes so that a damaged file cannot flood the output.
  if (!line.is_object()) return "(unreadable) " + std::string(jsonLine.substr(0, 200));
  std::string text = Plain(line.value("time", Json(""))) + "  ";
  const std::string type = Plain(line.value("type", Json("")));
  if (type == "event") {
    text += Plain(line.value("name", Json("")));
    const Json parameters = line.value("params", Json::object());
    for (const auto& [name, value] : parameters.items()) text += " " + name + "=" + Plain(value);
  } else if (type == "user_property") {
    text += "user property " + Plain(line.value("name", Json(""))) + "=" + Plain(line.value("value", Json("")));
  } else {
    text += type;
    // Any other type lists its remaining members in stored order, for example "consent
    // analytics_storage=granted ad_storage=denied".
    for (const auto& [name, value] : line.items()) {
      if (name != "id" && name != "time" && name != "type") text += " " + name + "=" + Plain(value);
    }
  }
  return text;
}

void EventListing::Print(const std::filesystem::path& eventFolder) {
  PrintFile("Queued, not yet sent", EventQueue::QueueFile(eventFolder));
  PrintFile("Sent", EventQueue::SentFile(eventFolder));
}

}  // namespace Platform
