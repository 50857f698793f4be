#pragma once

#include <gtest/gtest.h>

#include <exception>
#include <string_view>

namespace kestrova::testing {

// Whether action throws an Error whose message is exactly `message`; use it as
// EXPECT_TRUE(ThrowsWithMessage<EConvertError>([&] { ... }, "...")). A missing error, an
// error of another kind and a different message each fail with what happened instead.
template <typename Error, typename Action>
::testing::AssertionResult ThrowsWithMessage(Action&& action, std::string_view message) {
  try {
    action();
  } catch (const Error& error) {
    if (error.Message() == message) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "message \"" << error.Message() << "\", expected \"" << message << "\"";
  } catch (const std::exception& other) {
    return ::testing::AssertionFailure() << "another error: " << other.what();
  }
  return ::testing::AssertionFailure() << "no error, expected \"" << message << "\"";
}

}  // namespace kestrova::testing
