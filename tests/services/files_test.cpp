/*
 * Exercises reading, atomic writing, removal and the clearing of leftover temporary files on a
 * real folder under /tmp. Each test gets a fresh root with the documents folder inside it, and the
 * whole tree is deleted afterwards. Write tests read the file back and list the folder, so that
 * both the content and any stray temporary file are seen. The failWrite hook lets a test make a
 * chosen write fail, or end a child process in the middle of one.
 */
#include "engine/files.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/engine.h"
#include "engine/services.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so this must be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/brindlemoor-files-XXXXXX";
        // A fatal failure in SetUp makes the test framework skip the test body, so files is not
        // used while it is still null.
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root = tmpl;
        Options o;
        o.headless = true;
        o.dataDir = (root / "docs").string();
        files = makeFiles(o);
    }
    void TearDown() override { fs::remove_all(root); }

    // Lists hidden names too, so temporary files, whose names start with a dot, show up. The order
    // of directory_iterator is unspecified; sorting makes the result comparable with a fixed list.
    std::vector<std::string> entries() const {
        std::vector<std::string> out;
        for (auto& e : fs::directory_iterator(files->documentsDir())) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

    fs::path root;
    std::unique_ptr<Files> files;
};

}  // namespace

TEST_F(FilesTest, DocumentsFolderIsTheDataDirAndExists) {
    EXPECT_EQ(files->documentsDir(), root / "docs");
    EXPECT_TRUE(fs::is_directory(root / "docs"));
    EXPECT_EQ(files->documentsPath("gameFile.txt"), root / "docs" / "gameFile.txt");
}

TEST_F(FilesTest, WritesAndReadsWholeFiles) {
    auto p = files->documentsPath("settings.txt");
    // The text up to "tail" is 14 bytes, and the 15th is the literal's own closing NUL. The
    // content thus has a NUL inside and one at the end, and neither may cut the file short.
    std::string binary("puppa:\0\xff\n tail", 15);
    ASSERT_TRUE(files->writeAtomic(p, binary));
    EXPECT_EQ(files->read(p).value(), binary);
    // The new content is shorter, so bytes left over from the old file would show in the read.
    ASSERT_TRUE(files->writeAtomic(p, "shorter"));
    EXPECT_EQ(files->read(p).value(), "shorter");
    ASSERT_TRUE(files->writeAtomic(p, ""));
    // An empty file reads as an empty string, which is different from the empty optional of a
    // missing file.
    EXPECT_EQ(files->read(p).value(), "");
    EXPECT_EQ(entries(), std::vector<std::string>{"settings.txt"});
}

TEST_F(FilesTest, MissingFileReadsAsNothingWithTheSystemsReason) {
    std::string why;
    EXPECT_FALSE(files->read(files->documentsPath("unlockedChapters.txt"), &why).has_value());
    EXPECT_NE(why.find("unlockedChapters.txt"), std::string::npos) << why;
    EXPECT_NE(why.find("No such file or directory"), std::string::npos) << why;
    EXPECT_FALSE(files->read(files->documentsDir(), &why).has_value());  // a folder is no file
    EXPECT_FALSE(files->exists(files->documentsPath("unlockedChapters.txt")));
    EXPECT_FALSE(files->exists(files->documentsDir()));
}

TEST_F(FilesTest, AFailedWriteLeavesTheOldFileWholeAndNoTemporaryFile) {
    auto p = files->documentsPath("gameFile.txt");
    ASSERT_TRUE(files->writeAtomic(p, "old content that must survive"));
    // The hook is given the final path, not the temporary one, so it can be compared with p. It
    // holds p by reference and must not be called after this test's body ends.
    files->failWrite = [&](const fs::path& path) { return path == p; };
    std::string why;
    EXPECT_FALSE(files->writeAtomic(p, std::string(10000, 'n'), &why));
    EXPECT_NE(why.find("disk full"), std::string::npos) << why;
    EXPECT_EQ(files->read(p).value(), "old content that must survive");
    EXPECT_EQ(entries(), std::vector<std::string>{"gameFile.txt"});

    // Only the chosen file fails; once the disk has room again the write goes through.
    EXPECT_TRUE(files->writeAtomic(files->documentsPath("extra.txt"), "e"));
    // An empty function turns the simulated failure off.
    files->failWrite = nullptr;
    EXPECT_TRUE(files->writeAtomic(p, "new"));
    EXPECT_EQ(files->read(p).value(), "new");
    EXPECT_EQ(entries(), (std::vector<std::string>{"extra.txt", "gameFile.txt"}));
}

TEST_F(FilesTest, AFailedFirstWriteCreatesNothing) {
    auto p = files->documentsPath("inventario.txt");
    files->failWrite = [](const fs::path&) { return true; };
    EXPECT_FALSE(files->writeAtomic(p, "[]"));
    // The target must not be left behind as an empty or partial file.
    EXPECT_FALSE(files->exists(p));
    EXPECT_TRUE(entries().empty());
}

TEST_F(FilesTest, WriteOverAFolderFailsAndCleansUp) {
    auto p = files->documentsPath("gameFile.txt");
    // A folder already holds the target's name, so a file cannot take its place. Afterwards it
    // must still be a folder, with no temporary file beside it.
    fs::create_directory(p);
    std::string why;
    EXPECT_FALSE(files->writeAtomic(p, "x", &why));
    EXPECT_FALSE(why.empty());
    EXPECT_TRUE(fs::is_directory(p));
    EXPECT_EQ(entries(), std::vector<std::string>{"gameFile.txt"});
}

TEST_F(FilesTest, WriteIntoAFolderThatCannotExistFails) {
    ASSERT_TRUE(files->writeAtomic(files->documentsPath("plain"), "file"));
    std::string why;
    // "plain" is a file, so nothing can be created beneath it, and the attempt must leave its
    // content alone.
    EXPECT_FALSE(files->writeAtomic(files->documentsPath("plain") / "inner.txt", "x", &why));
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(files->read(files->documentsPath("plain")).value(), "file");
}

TEST_F(FilesTest, ExistsAndRemove) {
    auto p = files->documentsPath("extra_inventario.txt");
    EXPECT_FALSE(files->exists(p));
    ASSERT_TRUE(files->writeAtomic(p, "[]"));
    EXPECT_TRUE(files->exists(p));
    EXPECT_TRUE(files->remove(p));
    EXPECT_FALSE(files->exists(p));
    // The result tells whether something was removed, so a second call gives false.
    EXPECT_FALSE(files->remove(p));
}

// A process killed inside a write leaves the temporary file it was writing; removing leftovers
// takes exactly those of processes that are gone and leaves the old file whole.
TEST_F(FilesTest, ATemporaryFileOfAKilledWriteIsRemovedAndTheOldFileKept) {
    auto p = files->documentsPath("gameFile.txt");
    ASSERT_TRUE(files->writeAtomic(p, "the saved game before the kill"));
    // Each round uses a new process, whose number goes into the temporary name, so the three
    // leftovers do not overwrite each other.
    for (int kill = 0; kill < 3; ++kill) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Dies with the temporary file open and half its content unwritten.
            files->failWrite = [](const fs::path&) -> bool { ::_exit(0); };
            // The hook ends the child with status 0 from inside this call; status 1 would mean
            // that the call returned. _exit also skips the fixture's TearDown, which would delete
            // the folder the parent is still using.
            files->writeAtomic(p, std::string(100000, 'x'));
            ::_exit(1);
        }
        int status = 0;
        // Waiting also reaps the child. Until then it would remain as a zombie and its process
        // number would still be taken.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::vector<std::string> names = entries();
    ASSERT_EQ(names.size(), 4u) << "three leftovers and the saved game";
    // A dot sorts before "g", so the three temporary files come first and the saved game is last.
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(names[i].rfind(".gameFile.txt.tmp-", 0), 0u) << names[i];

    // A write of a process that still runs (this one) may be under way: it stays.
    const std::string ours = ".extra.txt.tmp-" + std::to_string(::getpid()) + "-0";
    // The stream is a temporary object, so the file is written and closed before the clean-up
    // looks at it.
    std::ofstream(files->documentsPath(ours)) << "in progress";
    EXPECT_EQ(files->removeLeftoverTemporaries(), 3);
    EXPECT_EQ(entries(), (std::vector<std::string>{ours, "gameFile.txt"}));
    EXPECT_EQ(files->read(p).value(), "the saved game before the kill");
    EXPECT_EQ(files->removeLeftoverTemporaries(), 0);
}

TEST_F(FilesTest, OnlyNamesOurWritesMakeCountAsLeftovers) {
    // Each name misses the pattern in one way: no process number, no counter, a letter or extra
    // sign in a number, no leading dot, no file name, or a number too big for a 32-bit process id.
    // Linux gives out no process number as high as 999999999, so those names stay because of their
    // form and not because a process is running.
    const std::vector<std::string> kept = {
        ".gameFile.txt.tmp-",          ".gameFile.txt.tmp-12",      ".gameFile.txt.tmp--4",
        ".gameFile.txt.tmp-1x-4",      ".gameFile.txt.tmp-4-",      "gameFile.txt.tmp-999999999-0",
        ".tmp-999999999-0",            ".gameFile.txt.tmp-99999999999-0", ".hidden",
    };
    for (const auto& name : kept) std::ofstream(files->documentsPath(name)) << "x";
    fs::create_directory(files->documentsPath(".settings.txt.tmp-999999999-1"));  // a folder is no leftover
    EXPECT_EQ(files->removeLeftoverTemporaries(), 0);
    // The one extra entry is the folder.
    EXPECT_EQ(entries().size(), kept.size() + 1);
}
