/*
 * Converts push messages between JSON and `PushMessage`. Reading checks each known member's type
 * and stops at the first wrong one with a reason in `error`; other members are ignored, so a
 * server item carrying an id and an address can be read as it is.
 */
#include "platform/push/PushMessageJson.h"

namespace Platform {
namespace {

using Json = nlohmann::json;

// The member's text; false when it is there but not a text.
bool TextMember(const Json& document, const char* name, std::string& target) {
  const auto member = document.find(name);
  // An absent member is fine and leaves `target` as it was; a JSON null is present and not a text,
  // so it fails.
  if (member == document.end()) return true;
  if (!member->is_string()) return false;
  target = member->get<std::string>();
  return true;
}

}  // namespace

std::optional<PushMessage> PushMessageFromJson(const Json& document, std::string& error) {
  if (!document.is_object()) {
    error = "not a JSON object";
    return std::nullopt;
  }
  PushMessage message;
  if (!TextMember(document, "title", message.Title) || !TextMember(document, "body", message.Body)) {
    error = "title and body must be texts";
    return std::nullopt;
  }
  if (const auto data = document.find("data"); data != document.end()) {
    if (!data->is_object()) {
      error = "data must be an object";
      return std::nullopt;
    }
    // {"level": 5, "name": "a"} becomes "5" and "a": texts lose their quotes, other values keep
    // their JSON form.
    for (const auto& [key, value] : data->items()) message.Data[key] = value.is_string() ? value.get<std::string>() : value.dump();
  }
  if (const auto opened = document.find("opened"); opened != document.end()) {
    if (!opened->is_boolean()) {
      error = "opened must be true or false";
      return std::nullopt;
    }
    message.NotificationOpened = opened->get<bool>();
  }
  // One of the two is enough.
  if (message.Title.empty() && message.Body.empty()) {
    error = "no title or body";
    return std::nullopt;
  }
  return message;
}

Json PushMessageToJson(const PushMessage& message) {
  Json document = {{"title", message.Title}, {"body", message.Body}, {"data", Json::object()}, {"opened", message.NotificationOpened}};
  for (const auto& [key, value] : message.Data) document["data"][key] = value;
  return document;
}

}  // namespace Platform
