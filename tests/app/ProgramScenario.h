#pragma once

// What the program's scenario tests share: a data folder of their own, the check that every command
// was answered ok, and the saved profile read and edited between runs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/ProgramRun.h"

namespace test {

class ProgramScenario : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = std::filesystem::temp_directory_path() / ("brevanta-" + std::string(test->test_suite_name()) + "-" +
                                                           test->name() + "-" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    // A failed test keeps its folder, with the commands and the log.
    void TearDown() override {
        if (!HasFailure()) std::filesystem::remove_all(folder);
    }

    // `run`'s answers, after checking there is one for each of `commands` and each is ok.
    static std::vector<nlohmann::json> AllOk(const ProgramRun& run, const std::vector<std::string>& commands) {
        EXPECT_EQ(run.answers.size(), commands.size()) << run.log;
        for (std::size_t i = 0; i < run.answers.size() && i < commands.size(); ++i)
            EXPECT_EQ(run.answers[i].value("ok", false), true) << commands[i] << ": " << run.answers[i].dump() << "\n"
                                                               << run.log;
        return run.answers;
    }

    std::filesystem::path SaveFile(const char* file = "game_data.json") const {
        return folder / "data" / "SaveFiles" / file;
    }
    nlohmann::json Saved(const char* file) const {
        return nlohmann::json::parse(ReadFile(SaveFile(file)), nullptr, false);
    }
    nlohmann::json Profile() const { return Saved("game_data.json"); }
    // The saved first level database; null when there is none yet.
    nlohmann::json DataBase() const {
        const nlohmann::json profile = Profile();
        if (!profile.is_object() || !profile.contains("level_data_base")) return nullptr;
        const nlohmann::json list = nlohmann::json::parse(profile["level_data_base"].get<std::string>(), nullptr, false);
        return list.is_array() && !list.empty() ? list[0] : nlohmann::json();
    }
    // Changes the saved profile between runs, as play would have left it.
    void EditProfile(const std::function<void(nlohmann::json& profile, nlohmann::json& dataBase)>& edit) const {
        nlohmann::json profile = Profile();
        nlohmann::json list = nlohmann::json::parse(profile["level_data_base"].get<std::string>());
        edit(profile, list[0]);
        profile["level_data_base"] = list.dump();
        std::ofstream(SaveFile(), std::ios::trunc) << profile.dump();
    }

    std::filesystem::path folder;
};

}  // namespace test
