// SDL's browser audio calls a helper that newer emscripten releases provide
// and Debian's does not: the page's audio starts suspended until the player
// first touches it, so resume it on the first gesture.
var autoResumeAudioContext = function (context) {
  var resume = function () {
    if (context.state === "suspended") context.resume();
    ["keydown", "mousedown", "touchstart"].forEach(function (kind) {
      document.removeEventListener(kind, resume, true);
    });
  };
  ["keydown", "mousedown", "touchstart"].forEach(function (kind) {
    document.addEventListener(kind, resume, true);
  });
};
