// Shared by the framework tests: a fixture with a player on the manual clock, and a check that an
// expression throws a framework error with an exact message.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/scene/Log.h"
#include "engine/scene/Player.h"
#include "framework/GameFrameworkException.h"

// The do/while wrapper makes the macro a single statement that takes a semicolon, even under an if
// without braces. Only GameFrameworkException is caught; another exception type passes through and
// fails the test by itself. A missing or differing error is recorded without ending the test.
#define EXPECT_FRAMEWORK_ERROR(statement, message)                                                                     \
    do {                                                                                                               \
        try {                                                                                                          \
            statement;                                                                                                 \
            ADD_FAILURE() << "no error from " #statement;                                                              \
        } catch (const halvor::OrinFramework::GameFrameworkException& error) {                                         \
            EXPECT_EQ(std::string(error.what()), std::string(message));                                                \
        }                                                                                                              \
    } while (0)

class FrameworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        player = std::make_unique<engine::Player>(engine::ClockKind::Manual);
    }
    // The player goes here rather than in the fixture's destructor, so a derived fixture can
    // choose what to release before it and what after by where it calls this TearDown.
    void TearDown() override { player.reset(); }

    std::unique_ptr<engine::Player> player;
};
