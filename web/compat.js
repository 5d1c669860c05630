// SDL's browser audio calls its C callback through dynCall, which Debian's
// emscripten leaves out of the build unless asked in a way CMake cannot pass.
var dynCall = function (signature, pointer, args) {
  return wasmTable.get(pointer).apply(null, args || []);
};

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
