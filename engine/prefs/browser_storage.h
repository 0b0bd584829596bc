#pragma once

namespace engine {

// In a browser the files of the save folder live in memory and reach the browser's own storage
// (IndexedDB) only when copied there; the page mounts that folder before the game starts and
// copies it on request, one copy at a time, the last request always followed. On the desktop a
// written file is already on disk and this does nothing.
void persistBrowserStorage();

}  // namespace engine
