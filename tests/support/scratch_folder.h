#pragma once
// A fresh folder under /tmp for one test, removed with all it holds when the test ends.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

class ScratchFolder {
public:
    // `tag` goes into the folder's name, to tell whose it is should one be left behind.
    explicit ScratchFolder(const std::string& tag) {
        std::string pattern = "/tmp/kolvaro-" + tag + "-XXXXXX";
        if (mkdtemp(pattern.data())) path_ = pattern;
        EXPECT_FALSE(path_.empty()) << "no scratch folder could be made under /tmp";
    }
    ~ScratchFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};
