// JavaScript helpers that SDL's audio calls from its inline scripts, pulled into the build by
// the one name the link asks for (a "$" name cannot pass through the build's command lines).
mergeInto(LibraryManager.library, {
  ropeswarm_sdl_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  ropeswarm_sdl_helpers: function () {},
  // SDL sizes the drawing surface by this ratio. Phones report 3 or more, where the picture
  // at 2 looks the same and costs less than half the pixels.
  emscripten_get_device_pixel_ratio: function () {
    var ratio = (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1.0;
    return Math.min(ratio, 2.0);
  },
});
