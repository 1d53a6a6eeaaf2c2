#pragma once

#include <functional>
#include <map>
#include <string>

namespace Platform {

struct PushMessage {
  std::string Title;
  std::string Body;
  std::map<std::string, std::string> Data;
  bool NotificationOpened = false;  // delivered because the user opened its notification
};

// The platform's push-messaging service. Handlers and answers arrive on the service's own thread.
class PushMessaging {
 public:
  using TokenHandler = std::function<void(const std::string& token)>;
  using MessageHandler = std::function<void(const PushMessage& message)>;
  // Empty `error` means success.
  using Done = std::function<void(const std::string& error)>;

  virtual ~PushMessaging() = default;
  // Installs the handlers; the current registration token follows soon after.
  virtual void Start(TokenHandler onToken, MessageHandler onMessage) = 0;
  virtual void SubscribeToTopic(const std::string& topic, Done done) = 0;
};

}  // namespace Platform
