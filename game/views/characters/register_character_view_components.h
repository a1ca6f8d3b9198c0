#pragma once

// Registers the character, clone, player and enemy views and Ragdoller with their
// editor-set fields. Safe to call twice.
void RegisterCharacterViewComponents();
