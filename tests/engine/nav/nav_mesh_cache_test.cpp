/*
 * Checks where a scene gets its navigation mesh from: memory, a file on disk or a fresh build, and
 * what happens when a stored file or its folder cannot be used. A World loads the field scene with
 * a chosen cache folder, and the tests then compare the reported source, the count of built tiles,
 * the log and the files left behind. Several tests put a prepared file in place first; its name
 * comes from a key computed from the same geometry and settings the scene will use, or it would
 * not be found.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <recastnavigation/DetourNavMesh.h>

#include "core/component.h"
#include "core/engine.h"
#include "core/statics.h"
#include "nav/detail/nav_mesh_builder.h"
#include "nav/detail/nav_mesh_key.h"
#include "nav/detail/nav_mesh_store.h"
#include "nav/detail/nav_scene_collector.h"
#include "nav/nav_mesh_agent.h"
#include "nav/nav_system.h"
#include "nav_fixture.h"
#include "support/log_capture.h"

namespace engine {
namespace {

using Source = NavSystem::MeshSource;

// Walks its agent towards a point from its first frame on, as a chasing animal does.
class Chaser : public Behaviour {
  ENGINE_COMPONENT(Chaser)
  vec3 target{8, 0, 8};

 protected:
  // The destination is set once and not again, so the agent has to remember it if the mesh is not
  // ready yet. The NavMeshAgent must already be on the object, which is why the scene adds it
  // before this component.
  void onStart() override { getComponent<NavMeshAgent>()->setDestination(target); }
};

// An engine whose navigation keeps meshes in `folder`, with the field scene in its build
// list; the scene has an agent that chases when `withChaser`.
struct World {
  explicit World(const std::filesystem::path& folder, bool withChaser = false) {
    nav.setCacheFolder(folder);
    // The scene is only registered here and built when it is loaded, after this constructor has
    // returned; the flag is therefore captured by value.
    engine.scenes().addScene("field", [withChaser](Engine& e) {
      testing::buildField(e);
      if (!withChaser) return;
      GameObject* animal = e.createObject("animal");
      animal->transform()->setPosition({-8, 0, -8});
      animal->addComponent<NavMeshAgent>();
      animal->addComponent<Chaser>();
    });
  }
  // Loads the field and waits for its mesh.
  void open() {
    // The load takes effect in the next frame, which builds the scene and asks for its mesh.
    // Waiting before that frame would leave nothing to wait for.
    engine.scenes().load("field");
    engine.runFrame();
    nav.waitForMesh();
  }
  // engine must stay above nav, whose initialiser adds the system to it.
  Engine engine;
  NavSystem& nav = engine.addSystem<NavSystem>(engine);
};

class NavMeshCacheTest : public ::testing::Test {
 protected:
  NavMeshCacheTest() {
    StaticReset::resetAll();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Process id and test name together keep test runs side by side out of each other's folder.
    // Whatever an earlier run left is removed, and the folder is not created here, so tests can
    // also see whether the store creates it.
    folder_ = std::filesystem::temp_directory_path() /
              ("scopehunt-navcache-" + std::to_string(::getpid()) + "-" + info->name());
    std::filesystem::remove_all(folder_);
  }
  ~NavMeshCacheTest() override { std::filesystem::remove_all(folder_); }

  // The key and tiles of the field scene's mesh, built directly.
  std::pair<std::uint64_t, NavMeshData> fieldMesh() {
    // The geometry is collected from a real scene, not taken from the fixture's geometry helpers,
    // so that the key matches the one World arrives at. Were the two to differ, a prepared file
    // would lie under a name nobody asks for.
    Engine engine;
    testing::buildField(engine);
    const NavGeometry geometry = NavSceneCollector(engine).collect();
    NavMeshBuilder builder;
    std::optional<NavMeshData> data = builder.buildData(geometry);
    EXPECT_TRUE(data.has_value()) << builder.error();
    return {navMeshKey(geometry, NavBuildSettings{}), std::move(*data)};
  }

  // The cache folder as the game makes it: the user's alone, whatever the umask.
  void makeCacheFolder() const {
    std::filesystem::create_directories(folder_);
    // This replaces all permission bits. With group or other write access left on, the folder
    // itself would be refused and the tests would see that message instead of the one about the
    // file.
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_all);
  }

  std::size_t filesIn(const std::filesystem::path& folder) const {
    std::size_t count = 0;
    // Counts entries of any sort, without going into subfolders. The iterator throws if the folder
    // does not exist and follows a folder that is a link.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
    return count;
  }

  std::filesystem::path folder_;
};

TEST_F(NavMeshCacheTest, AMeshIsBuiltOnceThenTakenFromMemoryAndFromDiskWithoutBuilding) {
  std::uint64_t built = 0;
  NavPath before;
  {
    World first(folder_);
    first.open();
    ASSERT_NE(first.nav.mesh(), nullptr);
    EXPECT_EQ(first.nav.lastSource(), Source::Build);
    // The counter is static and so shared by the engines of this process. That makes it possible
    // to compare it after the second World has opened.
    built = NavMeshBuilder::tilesBuilt();
    EXPECT_GT(built, 0u);
    EXPECT_EQ(filesIn(folder_), 1u) << "stored once built";
    before = first.nav.mesh()->findPath({-8, 0, 0}, {8, 0, 0});

    // The same scene built again (a restart) has its mesh in the frame that builds it.
    first.engine.scenes().load("field");
    first.engine.runFrame();
    // There is no wait before this check: a mesh held in memory must be in place after the one
    // frame.
    EXPECT_FALSE(first.nav.meshPending());
    ASSERT_NE(first.nav.mesh(), nullptr);
    EXPECT_EQ(first.nav.lastSource(), Source::Memory);
  }

  // A new run reads the stored mesh.
  World second(folder_);
  second.open();
  ASSERT_NE(second.nav.mesh(), nullptr);
  EXPECT_EQ(second.nav.lastSource(), Source::Disk);
  EXPECT_EQ(NavMeshBuilder::tilesBuilt(), built) << "no tile was built again";
  const NavPath after = second.nav.mesh()->findPath({-8, 0, 0}, {8, 0, 0});
  ASSERT_EQ(after.corners.size(), before.corners.size());
  for (std::size_t i = 0; i < before.corners.size(); ++i) {
    EXPECT_EQ(after.corners[i], before.corners[i]) << "the same mesh, corner " << i;
  }
}

TEST_F(NavMeshCacheTest, AnUnusableFileIsBuiltAgainWithOneLogLineAndReplaced) {
  // The file is made valid first and then spoiled in one way per row, so a row fails for its own
  // reason. In the stale row the contents carry a key that differs in one bit from the one in the
  // file's name.
  const auto [key, data] = fieldMesh();
  const std::string good = NavMeshStore::encode(key, data);
  struct Damage {
    const char* what;
    std::string bytes;
  };
  std::string flipped = good;
  flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 0x40);
  std::string otherFormat = good;
  otherFormat[8] = char(otherFormat[8] + 1);
  const Damage damages[] = {
      {"a flipped byte", flipped},
      {"cut short", good.substr(0, good.size() / 2)},
      {"cut before the checksum", good.substr(0, good.size() - 3)},
      {"empty", ""},
      {"stale: written for other geometry", NavMeshStore::encode(key ^ 1, data)},
      {"another format", otherFormat},
      {"not a mesh at all", "level=3\ncoins=100\n"},
  };
  const NavMeshStore store(folder_);
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.what);
    makeCacheFolder();
    std::ofstream(store.pathOf(key), std::ios::binary | std::ios::trunc) << damage.bytes;
    const std::uint64_t builtBefore = NavMeshBuilder::tilesBuilt();
    // Capturing starts before the World exists, so nothing it logs is missed. A new World in each
    // round also means that no mesh is left in memory that could hide the damaged file.
    testing::LogCapture log;
    World world(folder_);
    world.open();
    ASSERT_NE(world.nav.mesh(), nullptr);
    EXPECT_EQ(world.nav.lastSource(), Source::Build);
    EXPECT_GT(NavMeshBuilder::tilesBuilt(), builtBefore);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("building it again"), std::string::npos) << log.lines[0];
    NavMeshData reread;
    std::string why;
    // Reading straight after open() relies on the new file being complete once waitForMesh has
    // returned.
    EXPECT_EQ(store.read(key, reread, why), NavMeshStore::Found::Mesh) << "replaced: " << why;
  }
}

// The arrays of a tile's bytes, where the navigation library finds them.
struct TileView {
  explicit TileView(std::vector<std::uint8_t>& bytes) {
    // Rounds a size up to a multiple of four, as the library does for each array: 5 becomes 8 and
    // 8 stays 8.
    auto align = [](std::size_t size) { return (size + 3) & ~std::size_t(3); };
    std::uint8_t* at = bytes.data();
    header = reinterpret_cast<dtMeshHeader*>(at);
    // The arrays follow each other without stored offsets, so each position depends on the counts
    // in the header. They are read here once; a test may spoil a count afterwards without moving
    // the pointers.
    at += align(sizeof(dtMeshHeader));
    at += align(sizeof(float) * 3 * std::size_t(header->vertCount));
    polys = reinterpret_cast<dtPoly*>(at);
    at += align(sizeof(dtPoly) * std::size_t(header->polyCount));
    at += align(sizeof(dtLink) * std::size_t(header->maxLinkCount));
    detail = reinterpret_cast<dtPolyDetail*>(at);
    at += align(sizeof(dtPolyDetail) * std::size_t(header->detailMeshCount));
    at += align(sizeof(float) * 3 * std::size_t(header->detailVertCount));
    detailTris = at;
    // A detail triangle takes four bytes: three corners and one byte of edge flags.
    at += align(4 * std::size_t(header->detailTriCount));
    nodes = reinterpret_cast<dtBVNode*>(at);
  }
  // All of these point into the vector given to the constructor. They are good only while it
  // exists and is not resized or copied into another.
  dtMeshHeader* header;
  dtPoly* polys;
  dtPolyDetail* detail;
  std::uint8_t* detailTris;
  dtBVNode* nodes;
};

// Files written to pass the file's own checks (whole, with a matching checksum, for the
// right key) but with a tile or grid that would make the navigation library read or write
// outside the tile, or use nonsense: each is refused with one line and the mesh built again.
TEST_F(NavMeshCacheTest, APlantedFileWithAMatchingChecksumIsCheckedTileByTile) {
  const auto [key, good] = fieldMesh();
  // The row that puts two tiles in one place needs a second tile to work on.
  ASSERT_GT(good.tiles.size(), 1u);
  {
    // A copy, because the view needs bytes it may write to and good is const. The rows below write
    // to tree nodes and detail meshes, so the tile must have some.
    std::vector<std::uint8_t> bytes = good.tiles[0].bytes;
    const TileView tile(bytes);
    ASSERT_GT(tile.header->bvNodeCount, 0) << "the fixture's tiles have a bounding tree";
    ASSERT_GT(tile.header->detailMeshCount, 0);
  }
  using Plant = std::function<void(NavMeshData&, TileView&)>;
  const float infinity = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::pair<const char*, Plant> plants[] = {
      {"a vertex index past the vertices",
       [](NavMeshData&, TileView& t) { t.polys[0].verts[1] = std::uint16_t(t.header->vertCount); }},
      {"a polygon claiming 255 corners",
       [](NavMeshData&, TileView& t) { t.polys[t.header->polyCount - 1].vertCount = 255; }},
      {"a polygon of 7 corners, one more than the library holds",
       [](NavMeshData&, TileView& t) { t.polys[0].vertCount = DT_VERTS_PER_POLYGON + 1; }},
      {"a neighbour past the polygons",
       [](NavMeshData&, TileView& t) {
         // The library stores a neighbour as its index plus one and keeps 0 for none. The values 1
         // to polyCount are valid, and this is the first one past them.
         t.polys[0].neis[0] = std::uint16_t(t.header->polyCount + 1);
       }},
      {"a link out of the tile to no side",
       [](NavMeshData&, TileView& t) { t.polys[0].neis[0] = DT_EXT_LINK | 0x40; }},
      {"a detail mesh past the detail triangles",
       [](NavMeshData&, TileView& t) { t.detail[0].triBase = unsigned(t.header->detailTriCount); }},
      {"a detail triangle corner past the polygon's",
       [](NavMeshData&, TileView& t) { t.detailTris[t.detail[0].triBase * 4] = 200; }},
      {"a detail mesh with no edge on the polygon's outline",
       [](NavMeshData&, TileView& t) {
         // The last byte of a detail triangle says which of its edges lie on the polygon's
         // outline. Clearing it for all triangles of the first polygon leaves none: with triBase
         // 3, triangle 1 has its flags at byte (3 + 1) * 4 + 3 = 19.
         for (unsigned i = 0; i < t.detail[0].triCount; ++i) {
           t.detailTris[(t.detail[0].triBase + i) * 4 + 3] = 0;
         }
       }},
      {"a bounding-tree leaf past the polygons",
       [](NavMeshData&, TileView& t) {
         for (int n = 0; n < t.header->bvNodeCount; ++n) {
           // In this tree a node with i of 0 or more is a leaf naming a polygon, and a negative i
           // is how many nodes to skip when its box is missed. Only the leaves are changed here;
           // the next row spoils a skip.
           if (t.nodes[n].i >= 0) t.nodes[n].i = t.header->polyCount;
         }
       }},
      {"a bounding-tree jump past its end",
       [](NavMeshData&, TileView& t) { t.nodes[0].i = -(t.header->bvNodeCount + 5); }},
      {"no room for links", [](NavMeshData&, TileView& t) { t.header->maxLinkCount = 0; }},
      {"a tile off the grid", [](NavMeshData&, TileView& t) { t.header->x = 1 << 30; }},
      {"NaN bounds", [nan](NavMeshData&, TileView& t) { t.header->bmax[1] = nan; }},
      {"an infinite tile size", [infinity](NavMeshData& d, TileView&) { d.tileWidth = infinity; }},
      {"a NaN origin", [nan](NavMeshData& d, TileView&) { d.origin[0] = nan; }},
      {"more tiles than polygon ids allow",
       [](NavMeshData& d, TileView&) { d.maxTiles = 1 << 20; }},
      {"two tiles in one place",
       [](NavMeshData& d, TileView&) {
         // x and y lie next to each other in the tile header, so copying two ints from x on moves
         // the second tile to the first one's place.
         std::memcpy(d.tiles[1].bytes.data() + offsetof(dtMeshHeader, x),
                     d.tiles[0].bytes.data() + offsetof(dtMeshHeader, x), 2 * sizeof(int));
       }},
  };
  const NavMeshStore store(folder_);
  for (const auto& [what, plant] : plants) {
    SCOPED_TRACE(what);
    // Each row starts from an unspoiled copy. The view is made after the copy because it must
    // point into the copy's own bytes.
    NavMeshData planted = good;
    TileView tile(planted.tiles[0].bytes);
    plant(planted, tile);
    makeCacheFolder();
    // Encoding comes after the planting, so the checksum is computed over the spoiled data and
    // matches it. Only a look at the tiles themselves can refuse the file.
    std::ofstream(store.pathOf(key), std::ios::binary | std::ios::trunc)
        << NavMeshStore::encode(key, planted);
    testing::LogCapture log;
    World world(folder_);
    world.open();
    ASSERT_NE(world.nav.mesh(), nullptr);
    EXPECT_EQ(world.nav.lastSource(), Source::Build);
    EXPECT_EQ(log.lines.size(), 1u);
    // The count check above does not end the test when it fails, so an empty log has to be caught
    // before its first line is read.
    const std::string line = log.lines.empty() ? "" : log.lines[0];
    EXPECT_NE(line.find("unusable: "), std::string::npos) << line;
    EXPECT_NE(line.find("building it again"), std::string::npos) << line;
    // The rebuilt mesh finds its way round the rock as the real one does.
    EXPECT_EQ(world.nav.mesh()->findPath({-8, 0, 0}, {8, 0, 0}).status, NavPath::Status::Complete);
  }
}

TEST_F(NavMeshCacheTest, MeshesShippedWithTheGameAreReadFirstAndNeverWritten) {
  const auto shipped = folder_ / "shipped";
  const auto cache = folder_ / "cache";
  // Fills the shipped folder by using it as the cache folder of a World that lives for this one
  // statement.
  World(shipped).open();
  const std::uint64_t built = NavMeshBuilder::tilesBuilt();
  {
    World world(cache);
    world.nav.addShippedFolder(shipped);
    world.open();
    EXPECT_EQ(world.nav.lastSource(), Source::Disk);
    EXPECT_EQ(NavMeshBuilder::tilesBuilt(), built);
    // A mesh found among the shipped ones is not copied, and the cache folder is not even created
    // for it.
    EXPECT_FALSE(std::filesystem::exists(cache)) << "nothing to store";
  }
  // A damaged shipped file is passed over, built and stored in the cache, and left as it is.
  const auto file = std::filesystem::directory_iterator(shipped)->path();
  std::ofstream(file, std::ios::binary | std::ios::trunc) << "damaged";
  testing::LogCapture log;
  World world(cache);
  world.nav.addShippedFolder(shipped);
  world.open();
  EXPECT_EQ(world.nav.lastSource(), Source::Build);
  EXPECT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(std::filesystem::file_size(file), 7u);
  EXPECT_EQ(filesIn(cache), 1u);
}

TEST_F(NavMeshCacheTest, TwoProcessesStoringOneLayoutAtOnceLeaveOneWholeFile) {
  // Key and data are ready before the fork, so the children spend their time writing and collide
  // as often as possible.
  const auto [key, data] = fieldMesh();
  const NavMeshStore store(folder_);
  pid_t children[2];
  for (pid_t& child : children) {
    child = ::fork();
    ASSERT_GE(child, 0);
    // A child never gets past this block, so the first one does not fork again. It leaves through
    // _exit, because returning would run the fixture's destructor and delete the folder the other
    // child is still writing to.
    if (child == 0) {
      bool ok = true;
      for (int round = 0; round < 25; ++round) {
        std::string error;
        // The write stands on the left of &&, so it still runs in the rounds after one has failed.
        ok = store.write(key, data, error) && ok;
      }
      ::_exit(ok ? 0 : 1);
    }
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit code has a meaning only if the child ended by itself, so that is asked first; a
    // child killed by a signal fails here too.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_EQ(filesIn(folder_), 1u) << "no temporary file left behind";
  NavMeshData stored;
  std::string why;
  ASSERT_EQ(store.read(key, stored, why), NavMeshStore::Found::Mesh) << why;
  // Both sides are encoded again, which compares the whole content and shows that the writers'
  // data was not mixed.
  EXPECT_EQ(NavMeshStore::encode(key, stored), NavMeshStore::encode(key, data));
}

TEST_F(NavMeshCacheTest, AnUnwritableCacheFolderStillGivesTheSceneItsMesh) {
  // A plain file where the folder should be: nothing can be created under it.
  std::filesystem::create_directories(folder_);
  std::ofstream(folder_ / "file") << "in the way";
  testing::LogCapture log;
  // The path runs through a plain file, so creating the folder fails for root as well, which
  // taking away write permission would not ensure.
  World world(folder_ / "file" / "cache");
  world.open();
  ASSERT_NE(world.nav.mesh(), nullptr);
  EXPECT_EQ(world.nav.lastSource(), Source::Build);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("not cached"), std::string::npos) << log.lines[0];
}

// The cache folder is held to the save folder's rules: a folder that is a link, someone
// else's or writable by others is refused with one line, and the mesh is built in memory
// with nothing written through it.
TEST_F(NavMeshCacheTest, ACacheFolderNotOursAloneIsRefusedAndTheMeshBuiltInMemory) {
  const auto cache = folder_ / "cache";
  const auto elsewhere = folder_ / "elsewhere";
  struct Case {
    const char* what;
    std::function<void()> plant;
    const char* said;
    bool needsRoot = false;
  };
  const Case cases[] = {
      {"a link to another folder",
       [&] {
         std::filesystem::create_directories(elsewhere);
         std::filesystem::create_directory_symlink(elsewhere, cache);
       },
       "is a link"},
      {"writable by everyone",
       [&] {
         std::filesystem::create_directories(cache);
         // Set explicitly, because the umask would normally take the write access for others away
         // from a new folder.
         std::filesystem::permissions(cache, std::filesystem::perms::all);
       },
       "can be written by others"},
      {"another user's",
       [&] {
         std::filesystem::create_directories(cache);
         // Giving a folder to another user takes root, so this row sets needsRoot. A failed ASSERT
         // in here leaves only the lambda, not the test.
         ASSERT_EQ(::chown(cache.c_str(), ::geteuid() + 1, ::getegid()), 0);
       },
       "belongs to another user", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Rows start from an empty folder. remove_all deletes a link itself and leaves what it points
    // to, but both lie inside folder_ and go together.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    if (c.needsRoot && ::geteuid() != 0) {
      std::printf("not checked: %s (giving a folder away takes root)\n", c.what);
      continue;
    }
    c.plant();
    testing::LogCapture log;
    World world(cache);
    world.open();
    ASSERT_NE(world.nav.mesh(), nullptr);
    EXPECT_EQ(world.nav.lastSource(), Source::Build);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(c.said), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find("built in memory"), std::string::npos) << log.lines[0];
    // For the link row the count goes through the link and looks into the other folder, so it
    // shows that nothing was written there either.
    EXPECT_EQ(filesIn(cache), 0u) << "nothing stored there";
    // Every later mesh of the run is built quietly.
    world.engine.scenes().load("field");
    world.engine.runFrame();
    EXPECT_EQ(log.lines.size(), 1u);
  }
}

// A mesh file that is a link is not followed (its target is left as it is) and is replaced;
// temporary files of a write a crash stopped are removed as the save's are, and nothing else.
TEST_F(NavMeshCacheTest, CacheFilesAreNeverReadThroughLinksAndLeftoversAreRemoved) {
  const auto [key, data] = fieldMesh();
  const NavMeshStore store(folder_);
  makeCacheFolder();
  // Lies next to the test's folder, outside the tree the fixture removes, and is therefore deleted
  // at the end of the test.
  const auto target = folder_.parent_path() / (folder_.filename().string() + "-target.bin");
  // The target holds a perfectly good mesh for this very key. If the link were followed the source
  // would be Disk, so Build below can only come from the link being refused.
  std::ofstream(target, std::ios::binary) << NavMeshStore::encode(key, data);
  std::filesystem::create_symlink(target, store.pathOf(key));
  // One leftover belongs to the mesh about to be stored and the other to a different key; both
  // must go. The text file has no such name and has to stay.
  const auto leftover = folder_ / (store.pathOf(key).filename().string() + ".tmp-Ab3xYz");
  const auto otherLeftover = folder_ / "navmesh-00000000000000aa.bin.tmp-Qw12er";
  std::ofstream(leftover) << "half a mesh";
  std::ofstream(otherLeftover) << "half a mesh";
  std::ofstream(folder_ / "notes.txt") << "the player's own";

  testing::LogCapture log;
  World world(folder_);
  world.open();
  EXPECT_EQ(world.nav.lastSource(), Source::Build) << "the link was not read";
  // Clearing the leftovers is not reported; the single line is about the link.
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("building it again"), std::string::npos) << log.lines[0];
  EXPECT_FALSE(std::filesystem::is_symlink(store.pathOf(key))) << "replaced by a file of its own";
  EXPECT_FALSE(std::filesystem::exists(leftover));
  EXPECT_FALSE(std::filesystem::exists(otherLeftover));
  EXPECT_TRUE(std::filesystem::exists(folder_ / "notes.txt"));
  // An unchanged size shows that the new mesh was not written through the link and that the target
  // was not cut short.
  EXPECT_EQ(std::filesystem::file_size(target), NavMeshStore::encode(key, data).size());
  std::filesystem::remove(target);
}

TEST_F(NavMeshCacheTest, AnAgentSentOffBeforeItsMeshIsReadyStandsThenChases) {
  testing::LogCapture log;
  World world(folder_, true);
  // Must come before the load, or the build could start at once. The World's open() is not used
  // here because it waits for the mesh, which cannot arrive while builds are held.
  world.nav.setBuildsHeld(true);
  world.engine.scenes().load("field");
  world.engine.runFrames(30);
  ASSERT_TRUE(world.nav.meshPending());
  GameObject* animal = world.engine.find("animal");
  // Compared exactly: after half a second of frames the waiting agent must not have drifted at
  // all.
  EXPECT_EQ(animal->transform()->position(), vec3(-8, 0, -8)) << "stands while it waits";

  world.nav.setBuildsHeld(false);
  world.nav.waitForMesh();
  const float away = glm::distance(animal->transform()->position(), vec3(8, 0, 8));
  world.engine.runFrames(120);
  // From one corner to the other is about 22.6 units. Two seconds of frames must bring the animal
  // at least 4 units nearer, and the destination it was given at the start is the only one it ever
  // gets.
  EXPECT_LT(glm::distance(animal->transform()->position(), vec3(8, 0, 8)), away - 4.0f)
      << "on its way once the mesh is there";
  EXPECT_TRUE(log.lines.empty()) << "waiting is no fault: " << log.lines.front();
}

TEST(NavMeshKey, ChangesWithWhatShapesTheMeshAndNotWithTheThreadCount) {
  const NavGeometry field = testing::flatField();
  const std::uint64_t key = navMeshKey(field, {});
  NavBuildSettings threads;
  threads.buildThreads = 7;
  // The mesh comes out the same on any number of threads, so a stored one stays usable when that
  // number changes.
  EXPECT_EQ(navMeshKey(field, threads), key);
  // The geometry is made anew here, so the key must depend on its contents and not on which object
  // holds them.
  EXPECT_EQ(navMeshKey(testing::flatField(), {}), key) << "the same input, the same key";

  NavBuildSettings radius;
  radius.agentRadius = 0.6f;
  NavBuildSettings tiles;
  tiles.tileSizeCells = 32;
  EXPECT_NE(navMeshKey(field, radius), key);
  EXPECT_NE(navMeshKey(field, tiles), key);
  EXPECT_NE(navMeshKey(testing::fieldWithBox(), {}), key);
  NavGeometry moved = testing::fieldWithBox();
  // One more box is enough to need another key; with the old key the scene would get a mesh that
  // leads agents through it.
  moved.addObstacleBox(glm::vec3(5, 1, 5), glm::vec3(0.5f));
  EXPECT_NE(navMeshKey(moved, {}), navMeshKey(testing::fieldWithBox(), {}));
}

}  // namespace
}  // namespace engine
