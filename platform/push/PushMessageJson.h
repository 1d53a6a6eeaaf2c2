#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/push/PushMessaging.h"

namespace Platform {

// A push message as JSON, the form of a message file and of the development services server:
// {"title": text, "body": text, "data": {key: value, ...}, "opened": bool}. Data values that are
// not texts are kept as their JSON text; "opened" (default false) delivers the message as if the
// user had opened its notification. A message without a title and a body is refused, as is one
// whose members have the wrong types; `error` then says why.
std::optional<PushMessage> PushMessageFromJson(const nlohmann::json& document, std::string& error);
nlohmann::json PushMessageToJson(const PushMessage& message);

}  // namespace Platform
