// JavaScript helpers that SDL's audio calls from its inline scripts, pulled into the build by
// the one name the link asks for (a "$" name cannot pass through the build's command lines).
mergeInto(LibraryManager.library, {
  ropeswarm_sdl_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  ropeswarm_sdl_helpers: function () {},
});
