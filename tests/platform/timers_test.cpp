// The headless timers: each runs once at its own time on the clock that
// AdvanceTime steps, earliest first, including timers started by timers;
// cancelled ones never run. And the window title's detail.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/headless.h"

namespace tandor {
namespace {

TEST(HeadlessTimers, RunInTimeOrderAtTheirOwnTime) {
  THeadlessBackend backend;
  std::vector<std::pair<std::string, double>> ran;
  const auto note = [&](std::string Name) { return [&ran, &backend, Name] { ran.emplace_back(Name, backend.Now()); }; };
  backend.StartTimer(0.3, note("c"));
  backend.StartTimer(0.1, note("a"));
  const int cancelled = backend.StartTimer(0.2, note("never"));
  backend.StartTimer(-1, note("now"));  // at once: at the next step of time
  // A timer started by a timer counts from that one's time.
  backend.StartTimer(0.2, [&] {
    ran.emplace_back("b", backend.Now());
    backend.StartTimer(0.05, note("b2"));
  });
  backend.CancelTimer(cancelled);
  backend.CancelTimer(12345);  // unknown: nothing
  EXPECT_TRUE(ran.empty());
  backend.AdvanceTime(0.26);
  const std::vector<std::pair<std::string, double>> expected = {{"now", 0}, {"a", 0.1}, {"b", 0.2}, {"b2", 0.25}};
  ASSERT_EQ(ran.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(ran[i].first, expected[i].first);
    EXPECT_DOUBLE_EQ(ran[i].second, expected[i].second);
  }
  EXPECT_DOUBLE_EQ(backend.Now(), 0.26);
  EXPECT_EQ(backend.PendingTimers(), 1u);
  backend.AdvanceTime(1);
  EXPECT_EQ(ran.back().first, "c");
  EXPECT_DOUBLE_EQ(ran.back().second, 0.3);
  EXPECT_EQ(backend.PendingTimers(), 0u);
}

TEST(FormTitle, IsTheCaptionWithItsDetail) {
  THeadlessBackend backend;
  TApplication app(backend, {"tandor"}, "/opt/tandor");
  TForm form(app);
  form.SetCaption("a.ani");
  EXPECT_EQ(form.Title(), "a.ani");
  form.SetTitleDetail("frame 2/3");
  EXPECT_EQ(form.Title(), "a.ani - frame 2/3");
  EXPECT_EQ(form.Caption(), "a.ani");
  form.SetTitleDetail("");
  EXPECT_EQ(form.Title(), "a.ani");
}

}  // namespace
}  // namespace tandor
