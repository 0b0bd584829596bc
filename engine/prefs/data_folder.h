#pragma once

#include <filesystem>
#include <string>

namespace engine {

// The user's data folder for the game's save and logs: $XDG_DATA_HOME/<app> when that
// is an absolute path, else $HOME/.local/share/<app> (the home folder of the account
// when HOME is unset). Empty when no home folder can be found.
std::filesystem::path defaultDataFolder(const char* app);

// The user's cache folder for what the game can make again (navigation meshes):
// $XDG_CACHE_HOME/<app> when that is an absolute path, else $HOME/.cache/<app>. Empty when
// no home folder can be found.
std::filesystem::path defaultCacheFolder(const char* app);

// The folder for the pictures the player keeps: $XDG_PICTURES_DIR/<app> when that is an
// absolute path, else $HOME/Pictures/<app>. Empty when no home folder can be found.
std::filesystem::path defaultPicturesFolder(const char* app);

// Makes `folder` ready to hold the save: creates it (mode 0700) when missing, and refuses a
// folder that is not ours alone: owned by another user, or writable by the group or anyone,
// since whoever can write there could replace the save or plant links for the game to follow.
// False with `error` set (one sentence) when the folder cannot be used.
bool prepareDataFolder(const std::filesystem::path& folder, std::string& error);

// Whether an existing data folder may be read (the report reads the logs in it): it must be
// a folder and ours alone, as above; nothing is created. False with `error` set otherwise,
// or when there is no such folder.
bool checkDataFolder(const std::filesystem::path& folder, std::string& error);

// Whether the cache folder may be used: missing (it is made when something is stored), or
// ours alone by the data folder's rules, and a folder itself rather than a link to one, since
// a link would send what is stored, and what is read back, somewhere else. False with `error`
// set (one sentence) when it must not be used.
bool checkCacheFolder(const std::filesystem::path& folder, std::string& error);
// Creates the cache folder (mode 0700) when missing, then checks it as above.
bool prepareCacheFolder(const std::filesystem::path& folder, std::string& error);

}  // namespace engine
