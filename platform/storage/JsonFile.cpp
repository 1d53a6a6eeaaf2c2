/*
 * Loads and replaces one JSON object file while keeping damaged content from being overwritten.
 * Load answers with an empty object when it has nothing usable and sends a damaged file through
 * MoveAside; if that fails, writable is cleared and Save refuses from then on. Load must come
 * before the first Save for this to work, since Save does not look at what it replaces.
 */
#include "platform/storage/JsonFile.h"

#include <fstream>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <string_view>
#include <system_error>

#include "engine/core/DurableFile.h"
#include "engine/core/Log.h"

namespace Platform {
namespace {

namespace fs = std::filesystem;

// Appended rather than added: g++ 12 warns falsely (-Wrestrict) on the sum at -O2.
std::string Quote(const fs::path& p) {
  std::string quoted = "\"";
  quoted.append(p.string()).push_back('"');
  return quoted;
}

// One warning line from its pieces.
void Warn(std::initializer_list<std::string_view> pieces) {
  std::string line;
  for (std::string_view piece : pieces) line.append(piece);
  Engine::Log::Warning(line);
}

}  // namespace

JsonFile::JsonFile(std::filesystem::path filePath, std::string areaPrefix)
    : path(std::move(filePath)), area(std::move(areaPrefix)) {}

nlohmann::json JsonFile::Load() {
  std::error_code ec;
  if (!fs::exists(path, ec)) return nlohmann::json::object();
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // An empty file sets the fail bit on text, not on in, so it passes here and is moved aside as
  // unparsable.
  if (!in) {
    MoveAside("cannot be read");
    return nlohmann::json::object();
  }
  nlohmann::json document = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
  if (document.is_discarded()) {
    MoveAside("does not parse as JSON");
    return nlohmann::json::object();
  }
  if (!document.is_object()) {
    MoveAside("is not a JSON object");
    return nlohmann::json::object();
  }
  return document;
}

bool JsonFile::Save(const nlohmann::json& document) {
  // Silent, because MoveAside already warned when it cleared the flag.
  if (!writable) return false;
  std::string text;
  // dump throws on strings that are not valid UTF-8. Building the whole text before Replace leaves
  // the old file untouched in that case.
  try {
    text = document.dump(2);
  } catch (const nlohmann::json::exception& error) {
    Warn({area, "Not saved to ", Quote(path), ": ", error.what()});
    return false;
  }
  std::string error;
  if (!Engine::DurableFile::Replace(path, text, error)) {
    Warn({area, "Not saved: ", error});
    return false;
  }
  return true;
}

void JsonFile::MoveAside(const std::string& reason) {
  std::string whyNot;
  const std::optional<fs::path> aside = Engine::DurableFile::MoveAside(path, "corrupt", whyNot);
  if (!aside) {
    // Nothing sets this back to true, so the refusal lasts as long as this object.
    writable = false;
    Warn({area, Quote(path), " ", reason, " and could not be moved aside (", whyNot, "); starting empty and not saving over it"});
    return;
  }
  Warn({area, Quote(path), " ", reason, "; moved it aside to ", Quote(*aside), " and starting empty"});
}

}  // namespace Platform
