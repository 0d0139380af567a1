#include "engine/files.h"

#include <gtest/gtest.h>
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
        char tmpl[] = "/tmp/brindlemoor-files-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root = tmpl;
        Options o;
        o.headless = true;
        o.dataDir = (root / "docs").string();
        files = makeFiles(o);
    }
    void TearDown() override { fs::remove_all(root); }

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
    std::string binary("puppa:\0\xff\n tail", 15);
    ASSERT_TRUE(files->writeAtomic(p, binary));
    EXPECT_EQ(files->read(p).value(), binary);
    ASSERT_TRUE(files->writeAtomic(p, "shorter"));
    EXPECT_EQ(files->read(p).value(), "shorter");
    ASSERT_TRUE(files->writeAtomic(p, ""));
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
    files->failWrite = [&](const fs::path& path) { return path == p; };
    std::string why;
    EXPECT_FALSE(files->writeAtomic(p, std::string(10000, 'n'), &why));
    EXPECT_NE(why.find("disk full"), std::string::npos) << why;
    EXPECT_EQ(files->read(p).value(), "old content that must survive");
    EXPECT_EQ(entries(), std::vector<std::string>{"gameFile.txt"});

    // Only the chosen file fails; once the disk has room again the write goes through.
    EXPECT_TRUE(files->writeAtomic(files->documentsPath("extra.txt"), "e"));
    files->failWrite = nullptr;
    EXPECT_TRUE(files->writeAtomic(p, "new"));
    EXPECT_EQ(files->read(p).value(), "new");
    EXPECT_EQ(entries(), (std::vector<std::string>{"extra.txt", "gameFile.txt"}));
}

TEST_F(FilesTest, AFailedFirstWriteCreatesNothing) {
    auto p = files->documentsPath("inventario.txt");
    files->failWrite = [](const fs::path&) { return true; };
    EXPECT_FALSE(files->writeAtomic(p, "[]"));
    EXPECT_FALSE(files->exists(p));
    EXPECT_TRUE(entries().empty());
}

TEST_F(FilesTest, WriteOverAFolderFailsAndCleansUp) {
    auto p = files->documentsPath("gameFile.txt");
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
    EXPECT_FALSE(files->remove(p));
}
