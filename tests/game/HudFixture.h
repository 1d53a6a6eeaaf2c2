#pragma once

#include <string>
#include <vector>

#include "ArenaFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

// The arena fixture plus a small screen-space canvas with the game's geometry (600 units across
// the short side of the 1280 x 720 screen) and a full-screen panel to build HUD widgets under.
class HudFixture : public ArenaFixture {
 protected:
  HudFixture() {
    Engine::Scene& scene = runtime->GetScene();
    canvasObject = scene.CreateObject("TestCanvas");
    canvas = canvasObject->AddComponent<Engine::Canvas>();
    auto* scaler = canvasObject->AddComponent<Engine::CanvasScaler>();
    scaler->ReferenceResolution = {800.0f, 600.0f};
    scaler->MatchWidthOrHeight = 1.0f;
    Engine::GameObject* panelObject = scene.CreateObject("Hud", canvasObject);
    panel = panelObject->AddComponent<Engine::RectTransform>();
    panel->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    panel->SizeDelta = {0.0f, 0.0f};
  }

  // A bot with a name and a leaderboard colour.
  Gameplay::SnakeActor* NamedBot(const std::string& name, int score, const std::string& hex = "FFFFFF") {
    Gameplay::SnakeActor* bot = AddBot({50.0f, 50.0f}, 0.0f, score);
    bot->DisplayName = name;
    bot->LeaderboardColorHex = hex;
    return bot;
  }

  // The lines of a multi-line text.
  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines(1);
    for (char c : text) {
      if (c == '\n') {
        lines.emplace_back();
      } else {
        lines.back().push_back(c);
      }
    }
    return lines;
  }

  // The text with its rich-text tags taken out.
  static std::string Plain(const std::string& text) {
    std::string plain;
    bool inTag = false;
    for (char c : text) {
      if (c == '<') inTag = true;
      if (!inTag) plain.push_back(c);
      if (c == '>') inTag = false;
    }
    return plain;
  }

  Engine::GameObject* canvasObject = nullptr;
  Engine::Canvas* canvas = nullptr;
  Engine::RectTransform* panel = nullptr;
};
