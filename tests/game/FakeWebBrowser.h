#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/device/WebBrowser.h"

// A browser that keeps the addresses it was asked to open and answers at once: with `Failure` as
// the error when one is set, else as opened.
class FakeWebBrowser : public Platform::WebBrowser {
 public:
  void Open(const std::string& address, Done done) override {
    Opened.push_back(address);
    if (done) done(Failure);
  }

  std::optional<std::string> Failure;
  std::vector<std::string> Opened;
};
