#pragma once

// Registers the menu framework, the four screens, their helpers (PlayButtonHandler,
// ListController, RankingObject) and the decorations the layouts use (RoundedImage,
// TextShadow, MenuPulse), so the templates under "UI/" can name them. Registers the engine's
// UI types too. Safe to call more than once.
void RegisterMenuComponents();
