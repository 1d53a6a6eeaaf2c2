/*
 * Filters text one code point at a time into a clean name, on both sides of the settings store:
 * Read cleans what it loads, Write cleans before comparing and saving.
 */
#include "UI/SavedPlayerName.h"

#include "Settings/PlayerPrefsKeys.h"
#include "Settings/StoredSettings.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/ui/Utf8.h"

namespace UI {
namespace {

constexpr std::string_view WhiteSpace = " \t\r\n\v\f";
constexpr char32_t Replacement = 0xFFFD;
constexpr std::string_view ReplacementBytes = "\xEF\xBF\xBD";

bool Keeps(char32_t c, std::string_view bytes) {
  if (c < 0x20 || c == 0x7F || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return false;
  // The decoder reports a malformed sequence as U+FFFD; a real U+FFFD is kept.
  return c != Replacement || bytes == ReplacementBytes;
}

}  // namespace

std::string SavedPlayerName::Clean(std::string_view text) {
  std::string clean;
  std::size_t length = 0;
  // The limit counts kept characters, so dropped ones use up none of it.
  for (std::size_t at = 0; at < text.size() && length < MaximumLength;) {
    const std::size_t start = at;
    const char32_t c = Engine::Utf8::Next(text, at);
    const std::string_view bytes = text.substr(start, at - start);
    // Leading white space never starts the name.
    if (!Keeps(c, bytes) || (clean.empty() && WhiteSpace.find(bytes) != std::string_view::npos && bytes.size() == 1)) continue;
    clean.append(bytes);
    ++length;
  }
  // Trimming follows the cut, so a name whose sixteenth character is a space ends with fifteen or
  // fewer.
  const std::size_t end = clean.find_last_not_of(WhiteSpace);
  clean.erase(end == std::string::npos ? 0 : end + 1);
  return clean;
}

std::string SavedPlayerName::Read() { return Clean(Settings::Read(Settings::PlayerPrefsKeys::PlayerName)); }

void SavedPlayerName::Write(std::string_view name) {
  const std::string clean = Clean(name);
  // The comparison uses the raw stored text, so a stored value that needs cleaning is rewritten;
  // the key test lets even an empty name be stored the first time.
  if (Engine::PlayerPrefs::HasKey(Settings::PlayerPrefsKeys::PlayerName) && Settings::Read(Settings::PlayerPrefsKeys::PlayerName) == clean) return;
  Settings::Write(Settings::PlayerPrefsKeys::PlayerName, clean);
  Engine::PlayerPrefs::Save();
}

}  // namespace UI
