#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "Services/FirebaseService.h"

// Server values set by the test; a key set with `Fail` throws its message instead, like a store
// that cannot be read. Counts every read, so tests can tell when a value was fetched.
class FakeRemoteSource : public Services::RemoteValueSource {
 public:
  void Set(const std::string& key, const std::string& value) { values[key] = value; }
  void Fail(const std::string& key, const std::string& message) { failures[key] = message; }
  void Clear() {
    values.clear();
    failures.clear();
  }

  std::optional<std::string> ServerValue(std::string_view key) override {
    ++Reads;
    if (const auto failure = failures.find(key); failure != failures.end()) {
      throw std::runtime_error(failure->second);
    }
    const auto value = values.find(key);
    if (value == values.end()) return std::nullopt;
    return value->second;
  }

  int Reads = 0;

 private:
  std::map<std::string, std::string, std::less<>> values;
  std::map<std::string, std::string, std::less<>> failures;
};

// Installs a fresh fake remote source for each test and removes it afterwards, so no test sees
// another's values and the process ends with "no SDK", as it started.
class RemoteConfigFixture : public ::testing::Test {
 protected:
  RemoteConfigFixture() { Services::FirebaseService::SetRemoteSource(Remote); }
  ~RemoteConfigFixture() override { Services::FirebaseService::SetRemoteSource(nullptr); }

  const std::shared_ptr<FakeRemoteSource> Remote = std::make_shared<FakeRemoteSource>();
};
