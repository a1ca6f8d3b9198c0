#pragma once

// The screens the session asks for.
enum class SessionMenu { MainMenu, PauseMenu, EndGameMenu };

// The session's calls into the menu manager, kept in one place.
class SessionMenus {
 public:
  SessionMenus() = delete;
  static void InitializeMenus();
  static void Present(SessionMenu menu);
};

const char* ToString(SessionMenu menu);
