/*
 * Turns a JSON object into a bounded map of texts and keeps such a map on disk between launches.
 * Save wraps the map in one member; Load unwraps that member and sends it through Parse again, so
 * stored values meet the same limits as received ones.
 */
#include "platform/services/RemoteValues.h"

#include <nlohmann/json.hpp>

#include "engine/core/DurableFile.h"
#include "engine/core/Log.h"

namespace Platform {
namespace {

// Activated values are kept as {"values": {key: text, ...}}.
constexpr const char* ValuesMember = "values";

}  // namespace

std::optional<RemoteValueMap> RemoteValues::Parse(std::string_view json, std::string& error) {
  const nlohmann::json document = nlohmann::json::parse(json, nullptr, false);
  if (document.is_discarded()) {
    error = "not JSON";
    return std::nullopt;
  }
  if (!document.is_object()) {
    error = std::string("a JSON ") + document.type_name() + ", not an object";
    return std::nullopt;
  }
  // Too many keys refuse the whole document, while one oversized member below is merely skipped.
  if (document.size() > MaxKeys) {
    error = std::to_string(document.size()) + " keys, more than " + std::to_string(MaxKeys);
    return std::nullopt;
  }
  RemoteValueMap values;
  for (const auto& [key, value] : document.items()) {
    if (value.is_null() || key.size() > MaxKeyLength) continue;
    // Strings are taken directly because dump would put quotes around them; the number 3 becomes
    // the text 3. The length limit then applies to the converted text, in bytes.
    std::string text = value.is_string() ? value.get<std::string>() : value.dump();
    if (text.size() > MaxValueLength) continue;
    values.emplace(key, std::move(text));
  }
  return values;
}

RemoteValueMap RemoteValues::Load(const std::filesystem::path& file) {
  std::string error;
  const std::optional<std::string> text = Engine::DurableFile::Read(file, MaxKeys * (MaxKeyLength + MaxValueLength), error);
  if (!text) {
    if (!error.empty()) Engine::Log::Warning("[Firebase] Activated Remote Config unreadable: " + error);
    return {};
  }
  const nlohmann::json document = nlohmann::json::parse(*text, nullptr, false);
  std::optional<RemoteValueMap> values;
  // A discarded parse result is not an object either, so broken JSON, a wrong top level and a
  // missing member all leave values unset and lead to moving the file aside. Dumping the member
  // again lets Parse do the checking.
  if (document.is_object() && document.contains(ValuesMember)) values = Parse(document[ValuesMember].dump(), error);
  if (values) return *values;
  std::string whyNot;
  const auto aside = Engine::DurableFile::MoveAside(file, "unreadable", whyNot);
  Engine::Log::Warning("[Firebase] Activated Remote Config in " + file.string() + " is unreadable; " +
                       (aside ? "kept aside as " + aside->string() : "it could not be moved aside (" + whyNot + ")") +
                       " and starting without remote values");
  return {};
}

bool RemoteValues::Save(const std::filesystem::path& file, const RemoteValueMap& values) {
  nlohmann::json document;
  document[ValuesMember] = values;
  std::string error;
  if (Engine::DurableFile::Replace(file, document.dump(1), error)) return true;
  Engine::Log::Warning("[Firebase] Activated Remote Config not kept for the next launch: " + error);
  return false;
}

}  // namespace Platform
