#pragma once

// The game service's ids for this game, as issued by the service (generated; do not edit).
class GPGSIds {
 public:
  static constexpr const char* achievement_first_bite = "CgkI7Jbq2ZwdEAIQAQ";
  static constexpr const char* achievement_snake_rookie = "CgkI7Jbq2ZwdEAIQAg";
  static constexpr const char* achievement_growing_snake = "CgkI7Jbq2ZwdEAIQAw";
  static constexpr const char* achievement_snake_hunter = "CgkI7Jbq2ZwdEAIQBA";
  static constexpr const char* achievement_snake_legend = "CgkI7Jbq2ZwdEAIQBQ";
  static constexpr const char* achievement_first_blood = "CgkI7Jbq2ZwdEAIQBg";
  static constexpr const char* achievement_snake_slayer = "CgkI7Jbq2ZwdEAIQBw";
  static constexpr const char* achievement_killing_machine = "CgkI7Jbq2ZwdEAIQCA";
  static constexpr const char* achievement_deadly_hunter = "CgkI7Jbq2ZwdEAIQCQ";
  static constexpr const char* achievement_ultimate_predator = "CgkI7Jbq2ZwdEAIQCg";
  static constexpr const char* leaderboard_top_scorers = "CgkI7Jbq2ZwdEAIQCw";
  static constexpr const char* leaderboard_top_killers = "CgkI7Jbq2ZwdEAIQDA";
};
