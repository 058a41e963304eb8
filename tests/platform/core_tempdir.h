// A fresh folder for one test, removed afterwards. Its name is the test's
// with a part of its own (mkdtemp), so two runs of the suite at once on one
// machine never share, nor remove, each other's folders.
#pragma once

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <system_error>

namespace coretest {

class TempDir {
public:
    TempDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("kv_core_") + info->test_suite_name() + "_" + info->name();
        for (auto& c : name)
            if (c == '/') c = '_';
        std::string pattern = (std::filesystem::temp_directory_path() / (name + "_XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
        // Open to other users as a folder made by hand is: a test that runs
        // a check as another user (nobody) enters it.
        std::filesystem::permissions(pattern, std::filesystem::perms(0755));
        dir_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string Path(const std::string& rel = {}) const {
        return rel.empty() ? dir_.string() : (dir_ / rel).string();
    }
    void Write(const std::string& rel, const std::string& bytes) const {
        std::filesystem::create_directories((dir_ / rel).parent_path());
        std::ofstream out(dir_ / rel, std::ios::binary);
        out << bytes;
    }
    std::string Read(const std::string& rel) const {
        std::ifstream in(dir_ / rel, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool Exists(const std::string& rel) const { return std::filesystem::exists(dir_ / rel); }

private:
    std::filesystem::path dir_;
};

}  // namespace coretest
