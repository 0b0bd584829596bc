/*
 * Starts the game as a separate process on damaged copies of its data files and judges it by exit
 * status and error text. A table pairs a file with a function that turns its good text into a
 * damaged one and with the beginning of the expected line; set and replaceText build such
 * functions where no lambda is written out. Each round lays out new copies of the source data,
 * damages one and passes the folder through an environment variable. The closing loops put a FIFO
 * or a folder in the place of a file instead.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/run_program.h"

namespace app {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Reads the whole file byte for byte; a file that cannot be opened gives an empty string.
std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// One damaged copy of a data file and the line the game must answer it with.
struct Damage {
  // Name inside the data folder; the damage is done to a copy there, never to the source data.
  const char* file;
  // Takes the file's good text and returns what is written in its place.
  std::function<std::string(std::string)> damage;
  // Only the beginning of the expected line, without the program's name in front. Some cases stop
  // early and so leave the rest of the wording open, such as the position of a parse error.
  const char* line;
};

// Sets (or, with a null value, removes) the value at a JSON pointer of the file's text.
std::function<std::string(std::string)> set(const char* pointer, json value) {
  // The lambda keeps the bare pointer, so the path must outlive it; the string literals in the
  // table do. The value is copied into it.
  return [pointer, value](std::string text) {
    json document = json::parse(text);
    const json::json_pointer at(pointer);
    if (value.is_null()) {
      // Erasing needs the container and the last key: for /layouts/3/spawn the parent is
      // /layouts/3 and the key is spawn. A parent that does not exist throws, so a mistyped path
      // shows up as a failing test.
      document.at(at.parent_pointer()).erase(at.back());
    } else {
      // Unlike at, the index operator adds an object member that is missing, so a case can also
      // plant a key the file does not have.
      document[at] = value;
    }
    // The document is written out anew, so the whole file changes its layout and its keys may
    // change order; only the values matter to these cases.
    return document.dump(1);
  };
}

// For damage that a JSON value cannot express: the library writes a NaN number out as null, so the
// bare word has to be put in as text.
std::function<std::string(std::string)> replaceText(std::string from, std::string to) {
  // Changes the first occurrence only. The text must contain it: otherwise find returns npos and
  // replace throws out_of_range, so a case cannot silently leave the file undamaged.
  return [from, to](std::string text) { return text.replace(text.find(from), from.size(), to); };
}

// Every damaged scene data file is refused at start by the real program with status 2 and one
// line naming the file, the entry and the problem: never an abort, a sanitizer report or a
// crash, and nothing built from it.
TEST(DamagedDataTest, EveryDamagedFileExitsTwoWithOneLineNamingIt) {
  // The process id keeps test programs that run at the same time out of each other's folder.
  const fs::path root =
      fs::temp_directory_path() / ("scopehunt-damaged-data-" + std::to_string(::getpid()));
  // A folder left behind by an earlier process with the same id would otherwise mix its files into
  // this run.
  fs::remove_all(root);
  fs::create_directories(root / "data");
  fs::create_directories(root / "save");
  // Replaces the mode with 0700, whatever the umask gave the new folder.
  fs::permissions(root / "save", fs::perms::owner_all);

  // Entries in the paths count from 0, and the messages mostly do too, but daily rewards are named
  // by day: /dailyRewards/2 is day 3. The file named in the line is not always the damaged one:
  // with one spawn place left in layout 5, it is level 5 in levels.json that asks for too many
  // animals, 4 where 1 is the most. In level 13 the second herd entry is set to 3, which with the
  // 2 of the rest makes 5 against a target of 3.
  const std::vector<Damage> cases = {
      {"levels.json", [](std::string text) { return text.substr(0, text.size() / 2); },
       "levels.json: not valid JSON: parse error at line"},
      {"levels.json", replaceText("135.0", "NaN"), "levels.json: not valid JSON"},
      {"levels.json", [](std::string) { return std::string(); }, "levels.json: not valid JSON"},
      {"levels.json", [](std::string) { return std::string("[]"); },
       "levels.json: must be an object, got []"},
      {"levels.json", set("/levels/12/TimeCount", 1e20),
       "levels.json: level 12: TimeCount must be between 10 and 3600, got 1e+20"},
      {"levels.json", set("/levels/3/TargetCount", 2.5),
       "levels.json: level 3: TargetCount must be a whole number, got 2.5"},
      {"levels.json", set("/levels/3/kills", -1),
       "levels.json: level 3: kills must be between 1 and 3, got -1"},
      {"levels.json", set("/levels/5/animal", "unicorn"),
       "levels.json: level 5: animal \"unicorn\" is not in animals.json"},
      {"levels.json", set("/levels/5/layout", 5),
       "levels.json: level 5: layout follows from the index (layout 5); leave it out"},
      {"levels.json", set("/levels/7/index", 8), "levels.json: level 7: index must be 7"},
      {"levels.json", set("/levels/0/headstatement", std::string(1000, 'a')),
       "levels.json: level 0: headstatement must hold 1 to 200 characters, got 1000"},
      {"levels.json", set("/levels/13/herd/1/count", 3),
       "levels.json: level 13: the herd adds up to 5, TargetCount is 3"},
      {"levels.json", set("/levels/13/herd/0/animal", "unicorn"),
       "levels.json: level 13: herd 0: animal \"unicorn\" is not in animals.json"},
      {"levels.json", set("/levels/13/kills", 2), "levels.json: level 13: kills must be 3"},
      {"levels.json", set("/levels", json::array()),
       "levels.json: levels must hold 40 entries, got 0"},
      {"layouts.json", set("/size", 1e20), "layouts.json: size must be between 100 and 1000"},
      {"layouts.json", set("/layouts/2/trees", -5),
       "layouts.json: layout 2: trees must be between 0 and 1000, got -5"},
      {"layouts.json", set("/layouts/2/trees", 10000000),
       "layouts.json: layout 2: trees must be between 0 and 1000"},
      {"layouts.json", set("/layouts/3/spawn", nullptr),
       "layouts.json: layout 3: spawn is missing"},
      {"layouts.json", set("/layouts/0/seed", 1e20),
       "layouts.json: layout 0: seed must be between"},
      {"layouts.json", set("/layouts/6/failZone/kind", "lava"),
       "layouts.json: layout 6: failZone: kind must be one of route, escape, got \"lava\""},
      {"layouts.json", set("/layouts/5/spawn/count", 1),
       "levels.json: level 5: TargetCount must be between 1 and 1, got 4"},
      {"animals.json", set("/animals/0/hp", "lots"),
       "animals.json: animal 0: hp must be a number, got \"lots\""},
      {"animals.json", set("/animals/0/hp", 1e20), "animals.json: animal 0: hp must be between"},
      {"animals.json", set("/animals/1/height", 1e20),
       "animals.json: animal 1: height must be between 0.1 and 10"},
      {"animals.json", set("/animals/1/height", 1e4),
       "animals.json: animal 1: height must be between 0.1 and 10"},
      {"animals.json", set("/animals/2/color", json::array({0.5, 0.5})),
       "animals.json: animal 2: color must hold 3 entries, got 2"},
      {"animals.json", set("/animals/1/id", "lion"),
       "animals.json: animal 1: id \"lion\" is used twice"},
      {"animals.json", set("/animals", json::array()),
       "animals.json: animals must hold 1 to 64 entries, got 0"},
      {"wildlife.json", [](std::string) { return std::string(); }, "wildlife.json: not valid JSON"},
      {"wildlife.json", set("/animals/0/roamSpeed", 1e20),
       "wildlife.json: animal 0: roamSpeed must be between 0.1 and 30, got 1e+20"},
      {"wildlife.json", set("/animals/0/chaseSpeed", nullptr),
       "wildlife.json: animal 0: chaseSpeed is missing"},
      {"wildlife.json", set("/animals/9/chaseSpeed", 1e300),
       "wildlife.json: animal 9: chaseSpeed must be between 0.1 and 60, got 1e+300"},
      {"wildlife.json", set("/animals/9/punchRate", "often"),
       "wildlife.json: animal 9: punchRate must be a number, got \"often\""},
      {"wildlife.json", set("/animals/2/id", "unicorn"),
       "wildlife.json: animal 2: animal \"unicorn\" is not in animals.json"},
      {"wildlife.json", [](std::string) { return std::string("null"); },
       "wildlife.json: must be an object, got null"},
      {"wildlife.json", set("/animals", json::array()),
       "wildlife.json: animals must hold 1 to 64 entries, got 0"},
      {"wildlife.json", set("/levels/5/predators", -1),
       "wildlife.json: level 5: predators must be between 0 and 4, got -1"},
      {"wildlife.json", set("/levels/13/predators", 1),
       "wildlife.json: level 13: predators must be 0: \"gazelle\" is not aggressive"},
      {"wildlife.json", set("/levels/7/index", 70),
       "wildlife.json: level 7: index must be between"},
      {"wildlife.json", set("/levels/3/reach", 1e20),
       "wildlife.json: level 3: reach must be between 1 and 500"},
      {"wildlife.json", set("/levels/3/speed", nullptr),
       "wildlife.json: level 3: speed is missing"},
      {"rifles.json", set("/rifles/1/zoomFov", json::array()),
       "rifles.json: rifle 1: zoomFov must hold 1 to 16 entries, got 0"},
      {"rifles.json", set("/rifles/0/clipSize", 1e20),
       "rifles.json: rifle 0: clipSize must be between 1 and 100"},
      {"rifles.json", set("/rifles/2/look/barrel", nullptr),
       "rifles.json: rifle 2: look: barrel is missing"},
      {"rifles.json", set("/bullets/3/muzzleVelocity", 0),
       "rifles.json: bullet 3: muzzleVelocity must be between 1 and 2000, got 0"},
      {"rifles.json", set("/bullets/3/damage", true),
       "rifles.json: bullet 3: damage must be a number, got true"},
      {"menus.json", set("/dailyRewards/2/amount", 1e20),
       "menus.json: day 3: amount must be between 0 and 1000000000, got 1e+20"},
      {"menus.json", set("/links", nullptr), "menus.json: links is missing"},
      {"menus.json", set("/links/rate", "javascript:alert(1)"), "menus.json: link"},
      {"menus.json", set("/dailyRewards", json::array()),
       "menus.json: dailyRewards must hold 7 entries, got 0"},
      {"ads.json", set("/appId", 5), "ads.json: appId must be a text, got 5"},
      {"ads.json", set("/bannerUnitId", nullptr), "ads.json: bannerUnitId is missing"},
      {"ads.json", set("/UseTestAds", "yes"), "ads.json: UseTestAds must be true or false"},
      {"ads.json", set("/crossPromotionUrl", json::array()),
       "ads.json: crossPromotionUrl must be a text"},
      {"ads.json", set("/creatives", 5), "ads.json: creatives must be a list, got 5"},
      {"ads.json", set("/creatives/1/body", nullptr), "ads.json: creative 1: body is missing"},
      {"ads.json", [](std::string text) { return text.substr(0, 40); }, "ads.json: not valid JSON"},
  };
  for (const Damage& c : cases) {
    // The cases share one loop body, so the expected line is added to each failure to tell which
    // case it came from.
    SCOPED_TRACE(c.line);
    // A case that slipped through must not make the next one look as if it had.
    fs::remove(root / "save" / "scopehunt.log");
    // All files are copied again for every case, which undoes the damage of the case before;
    // otherwise the program could stop at an old fault and name the wrong file.
    for (const auto& entry : fs::directory_iterator(SCOPEHUNT_SOURCE_DATA)) {
      // Without this option copy_file reports an error for a file that already exists, which is so
      // from the second case on.
      fs::copy_file(entry.path(), root / "data" / entry.path().filename(),
                    fs::copy_options::overwrite_existing);
    }
    const fs::path damaged = root / "data" / c.file;
    // The text must be read before the next statement, which truncates the same file on opening
    // it.
    const std::string text = c.damage(readText(damaged));
    // The unnamed stream is destroyed at the end of the statement, so the text is flushed and the
    // file closed before the program starts.
    std::ofstream(damaged, std::ios::binary | std::ios::trunc) << text;
    // The save folder goes in as an argument and the data folder through the environment, so the
    // damage reaches the game as its data alone and the save folder stays clean for the check
    // below.
    const testing_support::ProgramRun result = testing_support::runProgram(
        SCOPEHUNT_PROGRAM, {"--headless", "--frames", "1", "--data-dir", (root / "save").string()},
        {"SCOPEHUNT_DATA_DIR=" + (root / "data").string()}, root);
    // A process ended by a signal or an abort has no ordinary exit with 2, so this also tells a
    // refusal from a crash.
    EXPECT_EQ(result.status, 2) << result.err;
    EXPECT_THAT(result.err, ::testing::StartsWith(std::string("scopehunt: ") + c.line));
    // The first line break must be the last character: in an output of 50 characters it is found
    // at 49. A second line would put the first break earlier. Empty output would pass here, as
    // npos equals 0 - 1 in an unsigned type, but the prefix check above has already failed it.
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
    // Refused before the save folder was touched.
    EXPECT_FALSE(fs::exists(root / "save" / "scopehunt.log"));
  }

  // Not a file at all: a FIFO would hold the game at start for ever.
  for (const char* name : {"levels.json", "menus.json", "ads.json"}) {
    for (const char* kind : {"fifo", "folder"}) {
      SCOPED_TRACE(std::string(name) + " as a " + kind);
      // Here the old entry is removed before copying, because the previous round may have left a
      // FIFO or a folder under that name, which copy_file cannot overwrite. remove_all takes
      // either kind.
      for (const auto& entry : fs::directory_iterator(SCOPEHUNT_SOURCE_DATA)) {
        fs::remove_all(root / "data" / entry.path().filename());
        fs::copy_file(entry.path(), root / "data" / entry.path().filename());
      }
      const fs::path file = root / "data" / name;
      // The good copy has to go first: mkfifo and create_directory do not replace an existing
      // file.
      fs::remove(file);
      if (std::string(kind) == "fifo") {
        // Mode 0600 lets the owner read and write, so the refusal must come from the kind of file
        // and not from missing permission. Opening a FIFO for reading blocks until a writer
        // appears, and none ever does here.
        ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
      } else {
        fs::create_directory(file);
      }
      const testing_support::ProgramRun result = testing_support::runProgram(
          SCOPEHUNT_PROGRAM,
          {"--headless", "--frames", "1", "--data-dir", (root / "save").string()},
          {"SCOPEHUNT_DATA_DIR=" + (root / "data").string()}, root);
      EXPECT_EQ(result.status, 2) << result.err;
      // Looks for the message anywhere in the line, so what stands before the file name is left
      // open, unlike in the cases above.
      EXPECT_THAT(result.err, ::testing::HasSubstr(std::string(name) + ": not a plain file"));
      EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
    }
  }
  // Reached after failed EXPECT checks as well, since those let the test go on; a failed ASSERT
  // returns before it and leaves the folder in place.
  fs::remove_all(root);
}

}  // namespace
}  // namespace app
