#pragma once

// Registers "SoundManagerScript" (fields "bgAudioSource", a reference to an AudioSource of the
// template; "bgMusicFiles", a list of clip paths; "fadeDuration") and the engine's
// "AudioSource", for templates and tools.
void RegisterAudioServiceComponents();
