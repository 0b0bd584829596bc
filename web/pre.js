// Runs inside the game's script before the game starts: the save folder in the browser's
// IndexedDB, copied in before main and copied out after every save; sound unlocked by the first
// tap or key; the page's address turned into the game's command line.
Module.preRun = Module.preRun || [];
Module.preRun.push(function mountSave() {
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  // The game finds its save folder (/save/scopehunt) through these, and a cache of the
  // navigation meshes it built that lasts the visit (outside the save: in this build a level's
  // mesh does not yet come out the same from one visit to the next, so keeping them would
  // only pile them up).
  ENV.XDG_DATA_HOME = '/save';
  ENV.XDG_CACHE_HOME = '/cache';
  addRunDependency('save');
  FS.syncfs(true, function (error) {
    // A save that could not be read is never copied over: the game plays on without it.
    if (error) console.error('scopehunt: the saved game cannot be read: ' + error);
    else Module.saveRead = true;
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
    // Before the save was read (or when it could not be), the folder holds nothing of it, and a
    // copy would wipe it.
    if (!Module.saveRead) return;
    if (copying) again = true;
    else copy();
  };
})();
// A page going away (a closed tab, a phone switching apps) copies once more, in case a file
// changed outside a save (the log).
if (typeof window !== 'undefined' && !ENVIRONMENT_IS_PTHREAD) {
  window.addEventListener('pagehide', () => Module.persistSave());
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') Module.persistSave();
  });
}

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
