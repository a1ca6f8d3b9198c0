#pragma once

// TextFloatingText, RichTextFloatingText and FloatingTextScript (and the engine's UI types
// the floating-text template uses). Safe to call more than once.
void RegisterFloatingTextComponents();
