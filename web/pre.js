// Runs inside the game's script before the game starts: the save folder in the browser's
// IndexedDB, copied in before main and copied out after every save; sound unlocked by the first
// tap or key; the page's address turned into the game's command line.
Module.preRun = Module.preRun || [];
Module.preRun.push(function mountSave() {
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  // The game finds its save folder (/save/scopehunt) and a cache it may lose through these.
  ENV.XDG_DATA_HOME = '/save';
  ENV.XDG_CACHE_HOME = '/cache';
  addRunDependency('save');
  FS.syncfs(true, function (error) {
    if (error) console.error('scopehunt: the saved game cannot be read: ' + error);
    removeRunDependency('save');
  });
});

// One copy to IndexedDB at a time; a save made while one is under way is copied right after it,
// so the last save always lands. Each copy is one IndexedDB transaction: a tab closed in the
// middle keeps the copy before it whole.
Module.persistSave = (function () {
  let copying = false;
  let again = false;
  function copy() {
    copying = true;
    FS.syncfs(false, function (error) {
      if (error) console.error('scopehunt: the game could not be saved: ' + error);
      Module.savesCopied = (Module.savesCopied || 0) + 1;
      if (again) {
        again = false;
        copy();
      } else {
        copying = false;
        if (Module.onSaveCopied) Module.onSaveCopied();
      }
    });
  }
  return function persistSave() {
    if (copying) again = true;
    else copy();
  };
})();
// Browsers keep sound off until the player touches the page (the page's thread only: this
// script runs in the game's worker threads as well).
if (typeof window !== 'undefined' && !ENVIRONMENT_IS_PTHREAD) (function unlockSound() {
  function resume() {
    if (typeof AL !== 'undefined' && AL.contexts) {
      for (const id in AL.contexts) {
        const context = AL.contexts[id];
        if (context && context.audioCtx && context.audioCtx.state !== 'running') {
          context.audioCtx.resume();
        }
      }
    }
  }
  for (const type of ['pointerdown', 'touchend', 'keydown']) {
    window.addEventListener(type, resume, {capture: true});
  }
})();
