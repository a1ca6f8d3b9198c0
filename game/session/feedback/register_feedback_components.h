#pragma once

// Registers ActionSounds, BackKeyPause and MusicDuck with their editor-set fields.
void RegisterFeedbackComponents();
